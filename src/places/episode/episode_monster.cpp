/*
 * Builds episode monsters whose HP comes from the data row's level, with drops and experience
 * switched off and the motion type taken from the basic data when there is any (0 otherwise).
 * Update skips the whole monster frame while the instance is cleared, so monsters stand still once
 * the party has won.
 */
#include "places/episode/episode_monster.h"

#include <algorithm>

#include "data/monster_data.h"
#include "places/episode/episode_instance.h"
#include "places/episode/spawner.h"

namespace {
// An episode monster's HP follows its level (a level 0 row still gets one point).
int32_t EpisodeMaxHp(const TEpisodeMonsterData& data) { return std::max(1, data.Level * 27 - 18); }
}  // namespace

// HP from the level: level 1 gives 9, level 4 gives 90, and level 0 would give -18, which is
// raised to 1. SetMaxHp can later replace it and refills current HP to the new value.
TEpisodeMonster::TEpisodeMonster(TEpisodeInstance& instance, TField& field, uint16_t x, uint16_t y,
                                 const TEpisodeMonsterData& data, std::shared_ptr<TSpawner> spawner)
    : TMonster(field, x, y, data.MonsterType, EpisodeMaxHp(data)), FInstance(instance), FSpawner(std::move(spawner)) {
  Level = data.Level;
  DropItemType = -1;
  DropCount = 0;
  DropRate = 0;
  Exp = 0;
  MotionType = data.BasicData ? data.BasicData->MotionType1 : 0;
  Active = true;
  IsEpisode = true;
}

void TEpisodeMonster::SetMaxHp(int32_t value) {
  FMaxHp = value;
  FCurrentHp = value;
}

void TEpisodeMonster::Update() {
  if (FInstance.Cleared()) return;
  TMonster::Update();
}
