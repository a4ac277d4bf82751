// TGameWorld: the game world the host drives: data containers, fields, episodes and accounts.
// Owned by TMorvane through IGameWorld; used under the global lock.
// It holds the game data so far; the store and world code fill in the other operations.
#pragma once

#include "data/game_data.h"
#include "host/game_world.h"

class TGameWorld : public IGameWorld {
 public:
  // Runs the loading sequence on the program folder; its failures propagate and end start-up.
  void LoadDatabase() override;
  void LoadAccounts() override {}
  int FieldCount() const override { return 0; }
  std::string FieldCode(int index) const override { return {}; }
  void UpdateField(int index, bool warmUp) override {}
  void UpdateEpisodes() override {}
  void SaveAllAccounts() override {}
  void Release() override {}

  const TGameData& Data() const { return FData; }

 private:
  TGameData FData;
};
