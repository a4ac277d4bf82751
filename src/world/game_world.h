// TGameWorld: the game world the host drives: data containers, the world fields, episodes and
// accounts. Owned by TMorvane through IGameWorld; used under the global lock.
// The account list is loaded from and saved to the account store (save/Account.db) through its
// account persistence; SaveAllAccounts is the one call made without the global lock (the pass
// takes it itself, briefly).
#pragma once

#include <memory>

#include "data/game_data.h"
#include "host/game_world.h"
#include "store/account_db.h"
#include "world/account_persistence.h"
#include "world/chara_db.h"
#include "world/field_list.h"
#include "world/guild_list.h"

class TGameWorld : public IGameWorld {
 public:
  TGameWorld();
  ~TGameWorld() override;

  // Runs the loading sequence on the program folder, making a world field for every usable
  // field row; its failures propagate and end start-up.
  void LoadDatabase() override;
  // Opens the store and loads every account (importing save/Account.xml on a first start).
  void LoadAccounts() override;
  int FieldCount() const override { return int(FFields.Count()); }
  std::string FieldCode(int index) const override { return FFields[size_t(index)].Code(); }
  void UpdateField(int index, bool warmUp) override { FFields[size_t(index)].UpdateAll(warmUp); }
  void UpdateEpisodes() override {}
  void SaveAllAccounts() override;
  void Release() override;

  const TGameData& Data() const { return FData; }
  TFieldList& Fields() { return FFields; }
  TCharaDB& Charas() { return *FCharas; }
  TGuildList& Guilds() { return FGuilds; }
  // The store is used by one save pass at a time, with the global lock released; anything else
  // that writes to it while the server runs must hold no global lock and exclude the passes.
  TAccountDB& AccountDB() { return *FAccountDB; }
  TAccountPersistence& Accounts() { return *FAccounts; }

 private:
  TGameData FData;
  TFieldList FFields;
  std::unique_ptr<TCharaDB> FCharas;
  TGuildList FGuilds;
  std::unique_ptr<TAccountDB> FAccountDB;
  std::unique_ptr<TAccountPersistence> FAccounts;
};
