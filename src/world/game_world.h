// TGameWorld: the game world the host drives: data containers, fields, episodes and accounts.
// Owned by TMorvane through IGameWorld; used under the global lock.
// It holds nothing yet: the data, store and world code fill in each operation.
#pragma once

#include "host/game_world.h"

class TGameWorld : public IGameWorld {
 public:
  void LoadDatabase() override {}
  void LoadAccounts() override {}
  int FieldCount() const override { return 0; }
  std::string FieldCode(int index) const override { return {}; }
  void UpdateField(int index, bool warmUp) override {}
  void UpdateEpisodes() override {}
  void SaveAllAccounts() override {}
  void Release() override {}
};
