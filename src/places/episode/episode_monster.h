// TEpisodeMonster: a monster spawned by an episode spawner. It pauses while its instance is
// cleared and holds its spawner, so the wave's next spawner comes once the last monster of the
// wave is gone. Owned by its field; under the global lock.
#pragma once

#include <memory>

#include "world/monster/monster.h"

class TEpisodeInstance;
class TSpawner;
struct TEpisodeMonsterData;

class TEpisodeMonster : public TMonster {
 public:
  TEpisodeMonster(TEpisodeInstance& instance, TField& field, uint16_t x, uint16_t y,
                  const TEpisodeMonsterData& data, std::shared_ptr<TSpawner> spawner);
  void Update() override;
  // Maximum and current HP.
  void SetMaxHp(int32_t value);
  TSpawner* Spawner() const { return FSpawner.get(); }

 private:
  TEpisodeInstance& FInstance;
  std::shared_ptr<TSpawner> FSpawner;
};
