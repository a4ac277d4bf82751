// TAccountPersistence: keeps the account list and its lasting copy in the account store in step:
// loads every account at start-up (importing the old single-file store once, on a first start)
// and writes the changed accounts back in save passes. Owned by the game world, next to the
// store it uses. Loading runs at start-up, before any other thread touches the world.
// A save pass is called WITHOUT the global lock held, from any thread: it takes the lock only to
// copy the changed accounts and, once the transaction is over, to update their flags; the
// documents are built and the store's transaction runs with the lock released. Passes are
// serialized by a mutex of their own, which is never taken while holding the global lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/global_lock.h"
#include "store/account_store.h"
#include "world/accounts/chara_document.h"

class TChara;
class TCharaDB;

// Logged in to one of the services: the account is written at every pass and stays in the world.
bool AccountInUse(const TChara& chara);
// A save pass that failed: nothing of it was kept, and the accounts it was to write stay marked
// for the next pass. The message holds the store's reason.
class TSavePassError : public TAccountDBError {
 public:
  TSavePassError(const std::string& reason, std::vector<std::string> accountIDs)
      : TAccountDBError(reason), FAccountIDs(std::move(accountIDs)) {}
  // The accounts the pass was to write (changed since they were last stored, or in use).
  const std::vector<std::string>& AccountIDs() const { return FAccountIDs; }

 private:
  std::vector<std::string> FAccountIDs;
};

class TAccountPersistence {
 public:
  TAccountPersistence(IAccountStore& db, TCharaDB& charas, TGlobalLock& lock)
      : FDB(db), FCharas(charas), FLock(lock) {}
  TAccountPersistence(const TAccountPersistence&) = delete;
  TAccountPersistence& operator=(const TAccountPersistence&) = delete;

  // Opens the store and fills the account list. On a first start of the embedded store the
  // accounts of the old single-file store importFile are imported, all or nothing: the new
  // database appears only once every account is in it. Throws TAccountDBError when the store
  // cannot be opened or read, or when the import fails.
  void LoadAllAccounts(const TSkillLookup& skills, const std::filesystem::path& importFile);
  // Opens a store shared by several worlds, loading nothing: an account is loaded when this
  // world claims it (LoadClaimed). Throws TAccountDBError when the store cannot be opened.
  void OpenForClaims(const TSkillLookup& skills);
  // Adds the account of a stored document to the list; null (logged) when the document cannot
  // be read or names no account. An account read only in part is kept as stored and barred.
  // charaID: the ID the store keeps for its character. Under the global lock.
  TChara* LoadClaimed(std::u16string_view document, int32_t charaID);
  // Writes the rows at once, after any pass in flight (the first row of a new account); as
  // IAccountStore::WriteBatch. Without the global lock.
  std::optional<std::vector<bool>> WriteNow(std::span<const TAccountRow> rows);

  // One save pass: every changed account in one transaction, so that the accounts are stored
  // all as they were at one moment (a trade is in both documents or in neither). An account's
  // marks are cleared only once the transaction is committed, and only when it has not been
  // changed since it was copied and is not in use (an account in use is written at every pass).
  // A pass that fails leaves every account marked and throws TSavePassError, also when the
  // transaction cannot begin. Throws std::logic_error when called with the global lock held.
  // `leaving`: the last rows of accounts already taken out of the list, written in the same
  // transaction, so that what they did with the accounts that stay (a trade) is stored on both
  // sides or on neither.
  void SaveAllAccounts(std::span<const TAccountRow> leaving = {});

  // Deletes the account's stored row for good. Called under the global lock (asserted), which
  // it releases while it waits for a running pass and deletes the row; from the call on no pass
  // copies the account, and after a true answer none ever does (the caller then takes the
  // account out of the list). False when the row could not be deleted: the account is saved
  // again as usual.
  bool DeleteStoredAccount(TChara& chara);

  // Accounts whose stored document could not be read whole are never written over it.
  // Under the global lock.
  bool IsKeptAsStored(const std::string& accountID) const { return FKeptAsStored.contains(accountID); }

  // For tests: called by every pass after the accounts are copied, with the global lock
  // released, before anything is written.
  void SetWritingHook(std::function<void()> hook) { FWritingHook = std::move(hook); }

 private:
  void Import(const std::filesystem::path& importFile);
  void LoadRows();
  // Adds the account of one stored document to the list (see LoadClaimed); a clear password of
  // an account kept as stored is hashed into a row for `patched`. Throws TAccountDBError when the
  // document is not well-formed.
  TChara* ReadStored(std::u16string_view text, std::vector<TAccountRow>* patched, int32_t charaID = 0);

  IAccountStore& FDB;  // used only by the thread that holds FPassMutex, or at start-up
  TCharaDB& FCharas;
  TGlobalLock& FLock;
  TSkillLookup FSkills;
  std::mutex FPassMutex;  // one save pass at a time; never taken under FLock
  std::unordered_set<std::string> FKeptAsStored;  // under FLock
  std::unordered_set<const TChara*> FDeleted;     // under FLock; accounts no pass may write
  std::function<void()> FWritingHook;
};
