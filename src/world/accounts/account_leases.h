// TAccountLeases: a world's side of the holds on accounts of a store that several worlds share.
// A login claims the account (loading it into the account list); a keeper thread renews the holds
// of the accounts in the list every third of the hold's time, and an account that has left every
// service for a while (or that another world wants, at once) is taken out of the list and written
// a last time, its hold given up in the same transaction. A hold that cannot be renewed drops
// its player and the account. Owned by the game world with a shared store only; the keeper takes
// the global lock only to look at and change the list, never while it waits on the store.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/global_lock.h"
#include "store/pg_chara_directory.h"
#include "store/pg_leases.h"
#include "store/pg_listener.h"
#include "world/accounts/account_record.h"

class TAccountPersistence;
class TChara;
class TCharaDB;

class TAccountLeases {
 public:
  enum class TClaim {
    Here,         // in the list, held by this world
    Elsewhere,    // another world holds it, or it is on its way out of this one
    Missing,      // no such account (or its document cannot be read)
    Unavailable,  // the store cannot be reached
  };
  // How often the keeper looks for accounts to let go.
  static constexpr std::chrono::milliseconds kTick{250};
  // How long an account stays after it left every service: the way from the login service to
  // the school service passes through no service at all.
  static constexpr std::chrono::seconds kIdleGrace{5};
  // How long a take-over waits for the holder to let an account go.
  static constexpr std::chrono::seconds kTakeOverWait{3};
  // How long a hand-over to another world waits for the keeper's write, and how often it looks.
  static constexpr std::chrono::seconds kHandOverWait{5};
  static constexpr std::chrono::milliseconds kHandOverPoll{20};

  // writeDocuments: false when nothing is saved (the holds are still given up). The notices
  // bring the other worlds' requests to let an account go.
  TAccountLeases(std::unique_ptr<TPgLeases> store, std::unique_ptr<TPgCharaDirectory> directory,
                 std::unique_ptr<TPgListener> notices, TAccountPersistence& accounts, TCharaDB& charas,
                 TGlobalLock& lock, bool writeDocuments);
  ~TAccountLeases();
  TAccountLeases(const TAccountLeases&) = delete;
  TAccountLeases& operator=(const TAccountLeases&) = delete;

  // Frees the holds of this world's older epochs and starts the keeper and the notices. Throws
  // TAccountDBError.
  void Start();
  // Stops the keeper and gives up every hold (after the last save).
  void Stop();

  // Claims the account and loads it, unless it is in the list already. Under the global lock,
  // which is released while the store is asked. keepWhenMissing: the claim of an ID that has no
  // account yet is kept (a registration). For an account another world holds, the stored
  // password hash goes to `heldPassword` (empty when it cannot be read).
  TClaim Claim(const std::string& accountID, bool keepWhenMissing, std::string* heldPassword = nullptr);
  // Asks the world that holds the account to let it go; false (logged) when the store cannot be
  // reached. Under the global lock, which is released meanwhile.
  bool AskHolderToRelease(const std::string& accountID);
  // The account in this world's list, claimed and loaded if need be; with takeOver, one that
  // another world holds is asked for and waited for (kTakeOverWait at most). Null when there is
  // no such account or it stays elsewhere. Under the global lock, released while it waits.
  TChara* Find(const std::string& accountID, bool takeOver);
  // True when a character of this name is stored for another account than accountID (or the
  // store cannot be reached, to be safe); the caller looks at this world's list itself. Under
  // the global lock, released while the store is asked.
  bool CharaNameStored(const std::string& name, const std::string& accountID);
  // The name and a new ID of the whole store for the account's next character; 0 (logged when
  // the store cannot be reached) when the name is taken anywhere. Under the global lock,
  // released while the store is asked.
  int32_t ReserveChara(const std::string& accountID, const std::string& name);
  // Sends the account over to the world of that ID: it leaves this one now, and the keeper writes
  // it a last time with its session key for that world, its hold given up in the same
  // transaction. False (logged) when that write is not done within kHandOverWait; the account
  // has left this world all the same, and its write is tried again. Under the global lock,
  // released while it waits.
  bool HandOver(TChara& chara, int32_t worldID);
  // The character another world handed over with this session key, claimed and loaded (the key
  // is used up); null when no stored character has that ID and key, or it cannot be claimed.
  // Under the global lock, released while the store is asked.
  TChara* TakeIn(int32_t charaID, int32_t sessionKey);
  // The stored characters among these IDs, wherever they play; none (logged) when the store
  // cannot be reached. Under the global lock, released while the store is asked.
  std::optional<std::vector<TPgCharaDirectory::TFriendRow>> StoredFriends(const std::vector<int32_t>& ids);
  // Every account ID of the store and of this world's list (a new account may not be stored
  // yet), sorted; the list of this world alone when the store cannot be reached. Under the
  // global lock, released while the store is asked.
  std::vector<std::string> AllAccountIDs();
  // Writes the account at once, so that the other worlds see it: the first row of an account
  // registered just now (its ID, its password), or the character made just now (its card for
  // friends elsewhere; a kill before the next save would lose it). Under the global lock,
  // released while it writes.
  void StoreNow(TChara& chara);
  // Lets the account go at the keeper's next look, whether used or not (another world wants it).
  // Under the global lock.
  void ReleaseSoon(const std::string& accountID);

 private:
  // An account taken out of the list whose last write is still to be committed.
  struct TLeaving {
    TAccountRecord Record;
    bool IsNew = false;
    bool KeepStored = false;
    std::optional<TAccountRow::THandOver> HandOver;
  };

  void Keep();
  // Takes the accounts to let go out of the list; the IDs of every account this world holds.
  std::vector<std::string> PickLeaving(std::chrono::steady_clock::time_point now);
  void WriteLeaving();
  void Renew(const std::vector<std::string>& held, std::chrono::steady_clock::time_point now);
  // Takes the account out of the list (the object lives on for connections still closing).
  void Unload(TChara& chara);
  // Disconnects the account and moves it from the list to those whose last write is pending.
  void StartLeaving(TChara& chara, std::optional<TAccountRow::THandOver> handOver);

  std::unique_ptr<TPgLeases> FStore;
  std::unique_ptr<TPgCharaDirectory> FDirectory;
  std::unique_ptr<TPgListener> FNotices;
  TAccountPersistence& FAccounts;
  TCharaDB& FCharas;
  TGlobalLock& FLock;
  bool FWriteDocuments;

  // Under the global lock.
  std::map<std::string, std::chrono::steady_clock::time_point> FIdleSince;
  std::set<std::string> FPrompt;
  std::map<std::string, TLeaving> FLeaving;

  std::chrono::steady_clock::time_point FLastRenewal;  // keeper
  std::chrono::steady_clock::time_point FLastRenewed;  // keeper: last renewal that reached the store
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStopping = false;  // under FMutex
  std::thread FKeeper;
};
