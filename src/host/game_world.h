// IGameWorld: what the host drives in the game: loading the data and the accounts at start-up,
// the per-frame updates of fields and episodes, and saving accounts. The host knows the game
// only through this interface; its implementation (TGameWorld) is made by the entry point.
// Every call except LoadDatabase/LoadAccounts and SaveAllAccounts is made under the global lock;
// SaveAllAccounts is called without it and takes it itself, briefly.
#pragma once

#include <string>

class IGameWorld {
 public:
  virtual ~IGameWorld() = default;

  // Loads every data table, the map database, the fields and their score files, the script
  // library and the special-phone NPCs. Failures that make running pointless are fatal there.
  virtual void LoadDatabase() = 0;
  // Opens the account store and loads every account.
  virtual void LoadAccounts() = 0;

  // The fields, by index; the count may be read again at every frame.
  virtual int FieldCount() const = 0;
  virtual std::string FieldCode(int index) const = 0;
  virtual void UpdateField(int index, bool warmUp) = 0;
  // One step of every running episode instance. An error in one instance is logged there
  // ("Episode: フレーム処理内でエラー(%s)") and the others still run.
  virtual void UpdateEpisodes() = 0;

  // Writes every changed account; returns without writing when there are none. Throws when the
  // pass fails (nothing of it is kept and the accounts stay marked). Without the global lock.
  virtual void SaveAllAccounts() = 0;
  // Frees the world's data, accounts and store at shutdown, after the last save.
  virtual void Release() = 0;
};
