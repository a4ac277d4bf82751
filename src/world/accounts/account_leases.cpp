/*
 * Keeps this world's holds on accounts of a shared store in step with its list of loaded
 * characters. Claims come from callers under the global lock, and each call releases the lock
 * while the store is asked. A keeper thread wakes every kTick. At each wake it moves idle or
 * requested accounts from the list into FLeaving, then commits their last writes with the hold
 * given up, then periodically renews every hold still owned. An account stays held while it sits
 * in FLeaving, until its write succeeds or its hold is found lost.
 */
#include "world/accounts/account_leases.h"

#include <algorithm>

#include "base/log.h"
#include "base/thread_name.h"
#include "world/accounts/account_persistence.h"
#include "world/accounts/chara_db.h"
#include "world/accounts/chara_document.h"
#include "world/chara/chara.h"

namespace {

// Asks the store with the global lock released; a store error is logged and answers `fallback`.
template <class TAnswer, class TAsk>
TAnswer AskUnlocked(TGlobalLock& lock, TAnswer fallback, TAsk ask) {
  // The scope is declared inside the try, so it ends, and the lock is taken again, before the
  // catch logs and answers the fallback.
  try {
    TUnlockedScope unlocked(lock);
    return ask();
  } catch (const TAccountDBError& e) {
    LogError(e.what());
    return fallback;
  }
}

}  // namespace

TAccountLeases::TAccountLeases(std::unique_ptr<TPgLeases> store, std::unique_ptr<TPgCharaDirectory> directory,
                               std::unique_ptr<TPgListener> notices, TAccountPersistence& accounts, TCharaDB& charas,
                               TGlobalLock& lock, bool writeDocuments)
    : FStore(std::move(store)),
      FDirectory(std::move(directory)),
      FNotices(std::move(notices)),
      FAccounts(accounts),
      FCharas(charas),
      FLock(lock),
      FWriteDocuments(writeDocuments) {
  // The listener calls back on a thread of its own, so the handler takes the global lock that
  // ReleaseSoon asserts.
  FNotices->On(TPgLeases::kKickChannel, [this](std::string_view accountID) {
    std::lock_guard world(FLock);
    ReleaseSoon(std::string(accountID));
  });
}

TAccountLeases::~TAccountLeases() { Stop(); }

// Older epochs are freed before any notice or renewal can touch them.
void TAccountLeases::Start() {
  FStore->FreeOlderEpochs();
  FNotices->Start();
  // Both times start now: the first renewal comes a third of the hold's time after start, and the
  // failure window counts from here.
  FLastRenewal = FLastRenewed = std::chrono::steady_clock::now();
  FKeeper = std::thread([this] {
    NameThisThread("leases");
    Keep();
  });
}

void TAccountLeases::Stop() {
  FNotices->Stop();
  // A second Stop, such as the destructor's after an explicit one, finds the keeper already joined
  // and returns here.
  if (!FKeeper.joinable()) return;
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FWake.notify_all();
  FKeeper.join();
  // The last writes of accounts that left just now, should their first attempt have failed.
  WriteLeaving();
  FStore->ReleaseAll();
}

TAccountLeases::TClaim TAccountLeases::Claim(const std::string& accountID, bool keepWhenMissing,
                                             std::string* heldPassword) {
  FLock.AssertHeld();
  // An account still waiting for its last write must not be loaded again before that write is
  // committed.
  if (FLeaving.contains(accountID)) return TClaim::Elsewhere;
  // A login starts the account's idle time anew, so that it stays through the password check.
  FIdleSince.erase(accountID);
  if (FCharas.IndexOfAccountID(accountID) >= 0) return TClaim::Here;
  TPgLeases::TClaim claim;
  try {
    TUnlockedScope unlocked(FLock);
    claim = FStore->Claim(accountID);
  } catch (const TAccountDBError& e) {
    LogError(e.what());
    return TClaim::Unavailable;
  }
  // Another login may have loaded it meanwhile.
  if (FCharas.IndexOfAccountID(accountID) >= 0) return TClaim::Here;
  // Not claimed and no document: there is no such account.
  if (!claim.Claimed && !claim.Document) return TClaim::Missing;
  if (!claim.Claimed) {
    if (heldPassword) *heldPassword = StoredPassword(*claim.Document);
    return TClaim::Elsewhere;
  }
  // When the document is present but cannot be loaded, the code falls through, and the hold is
  // given back below.
  if (claim.Document && FAccounts.LoadClaimed(*claim.Document, claim.CharaID)) return TClaim::Here;
  // A registration keeps the hold on an ID that has no document yet.
  if (!claim.Document && keepWhenMissing) return TClaim::Missing;
  TUnlockedScope unlocked(FLock);
  FStore->Release(accountID);
  return TClaim::Missing;
}

bool TAccountLeases::AskHolderToRelease(const std::string& accountID) {
  try {
    TUnlockedScope unlocked(FLock);
    FStore->AskHolderToRelease(accountID);
    return true;
  } catch (const TAccountDBError& e) {
    LogError(e.what());
    return false;
  }
}

TChara* TAccountLeases::Find(const std::string& accountID, bool takeOver) {
  TClaim claim = Claim(accountID, false);
  // Each retry waits kTick with the lock released and then asks the store again; with 3 s and 250
  // ms that is about a dozen tries.
  if (claim == TClaim::Elsewhere && takeOver && AskHolderToRelease(accountID)) {
    auto deadline = std::chrono::steady_clock::now() + kTakeOverWait;
    while (claim == TClaim::Elsewhere && std::chrono::steady_clock::now() < deadline) {
      {
        TUnlockedScope unlocked(FLock);
        std::this_thread::sleep_for(kTick);
      }
      claim = Claim(accountID, false);
    }
  }
  // The index is looked up afresh, because the list may have changed while the lock was released.
  int index = FCharas.IndexOfAccountID(accountID);
  return claim == TClaim::Here && index >= 0 ? &FCharas[size_t(index)] : nullptr;
}

bool TAccountLeases::CharaNameStored(const std::string& name, const std::string& accountID) {
  // Taken, to be safe, when the store cannot be asked.
  return AskUnlocked(FLock, true, [&] { return FDirectory->NameStored(name, accountID); });
}

int32_t TAccountLeases::ReserveChara(const std::string& accountID, const std::string& name) {
  return AskUnlocked(FLock, 0, [&] { return FDirectory->Reserve(accountID, name); });
}

bool TAccountLeases::HandOver(TChara& chara, int32_t worldID) {
  FLock.AssertHeld();
  std::string accountID = chara.AccountID();
  // StartLeaving takes the account out of the list at once. The loop then waits for the keeper's
  // WriteLeaving to remove it from FLeaving; at 5 s and 20 ms that is up to 250 looks.
  StartLeaving(chara, TAccountRow::THandOver{worldID, chara.SessionKey});
  // The keeper writes it at its next look, with the other accounts that leave.
  for (auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
       FLeaving.contains(accountID) && std::chrono::steady_clock::now() < deadline;) {
    TUnlockedScope unlocked(FLock);
    std::this_thread::sleep_for(kHandOverPoll);
  }
  if (!FLeaving.contains(accountID)) return true;
  LogErrorFormat("ID:%sを他のワールドへ送れませんでした", accountID);
  return false;
}

TChara* TAccountLeases::TakeIn(int32_t charaID, int32_t sessionKey) {
  FLock.AssertHeld();
  std::string accountID =
      AskUnlocked(FLock, std::string(), [&] { return FDirectory->TakeSessionKey(charaID, sessionKey); });
  // An empty ID is both the fallback for a store error and the answer when nothing matched.
  if (accountID.empty() || Claim(accountID, false) != TClaim::Here) return nullptr;
  TChara* chara = FCharas.TryGetByCharaID(charaID);
  // The loaded character must belong to the account the key was taken for.
  if (!chara || chara->AccountID() != accountID) return nullptr;
  chara->SessionKey = sessionKey;
  chara->ServerFrom = TServerFrom::sfLogin;  // it came through a login service: its first entry
  return chara;
}

std::optional<std::vector<TPgCharaDirectory::TFriendRow>> TAccountLeases::StoredFriends(const std::vector<int32_t>& ids) {
  using TRows = std::optional<std::vector<TPgCharaDirectory::TFriendRow>>;
  return AskUnlocked(FLock, TRows(), [&] { return TRows(FDirectory->Friends(ids)); });
}

std::vector<std::string> TAccountLeases::AllAccountIDs() {
  FLock.AssertHeld();
  std::vector<std::string> ids;
  try {
    TUnlockedScope unlocked(FLock);
    ids = FStore->StoredAccountIDs();
  } catch (const TAccountDBError& e) {
    LogError(e.what());
  }
  for (const auto& chara : FCharas) ids.push_back(chara->AccountID());
  std::sort(ids.begin(), ids.end());
  // An account both stored and loaded appears twice before this step.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

void TAccountLeases::StoreNow(TChara& chara) {
  FLock.AssertHeld();
  // The snapshot, serial and new flag are taken under the lock, before it is released for the
  // write.
  TAccountRecord record = SnapshotAccount(chara);
  uint64_t serial = chara.ModifiedSerial();
  bool isNew = chara.Freshly();
  std::optional<std::vector<bool>> written;
  try {
    TUnlockedScope unlocked(FLock);
    TAccountRow row = AccountRow(record, isNew);
    written = FAccounts.WriteNow(std::span(&row, 1));
  } catch (const TAccountDBError& e) {
    // The next save pass writes it.
    LogError(e.what());
    return;
  }
  if (!written || !(*written)[0]) return;
  chara.SetFreshly(false);
  // Modified is cleared only when nothing changed during the write (serial unchanged) and the
  // account is not in use.
  if (chara.ModifiedSerial() == serial && !AccountInUse(chara)) chara.SetModified(false);
}

void TAccountLeases::ReleaseSoon(const std::string& accountID) {
  FLock.AssertHeld();
  FPrompt.insert(accountID);
}

void TAccountLeases::Keep() {
  std::unique_lock lock(FMutex);
  // The wait returns true once FStopping is set; otherwise a look runs every kTick, with FMutex
  // released so that Stop can get in.
  while (!FWake.wait_for(lock, kTick, [this] { return FStopping; })) {
    lock.unlock();
    auto now = std::chrono::steady_clock::now();
    std::vector<std::string> held = PickLeaving(now);
    WriteLeaving();
    // Renews once per third of the hold's time; for a 30 s hold, that is every 10 s.
    if (now - FLastRenewal >= FStore->Holder().Time / 3) Renew(held, now);
    lock.lock();
  }
}

std::vector<std::string> TAccountLeases::PickLeaving(std::chrono::steady_clock::time_point now) {
  std::lock_guard world(FLock);
  std::vector<TChara*> leaving;
  std::vector<std::string> held;
  for (const auto& entry : FCharas) {
    TChara& chara = *entry;
    const std::string& id = chara.AccountID();
    // Each loaded account consumes its own request here.
    bool prompt = FPrompt.erase(id) != 0;
    if (AccountInUse(chara) && !prompt) {
      FIdleSince.erase(id);
      held.push_back(id);
      continue;
    }
    // try_emplace keeps the first idle time. Because use erases the entry, the account leaves
    // kIdleGrace after it last stopped being used.
    auto since = FIdleSince.try_emplace(id, now).first->second;
    if (prompt || now - since >= kIdleGrace) leaving.push_back(&chara);
    else held.push_back(id);
  }
  // Unloading happens after the loop, because it removes characters from the list being walked.
  for (TChara* chara : leaving) StartLeaving(*chara, std::nullopt);
  // A request for an account that is not here (gone meanwhile) is not kept for later.
  FPrompt.clear();
  // Accounts waiting for their last write are still held, so their holds are renewed too.
  for (const auto& [id, account] : FLeaving) held.push_back(id);
  return held;
}

void TAccountLeases::StartLeaving(TChara& chara, std::optional<TAccountRow::THandOver> handOver) {
  // Thrown out first when another world wants it: the last write holds what it did here.
  chara.Disconnect();
  bool keepStored = !FWriteDocuments || !chara.Modified() || FAccounts.IsKeptAsStored(chara.AccountID());
  FLeaving[chara.AccountID()] = {SnapshotAccount(chara), chara.Freshly(), keepStored, handOver};
  FIdleSince.erase(chara.AccountID());
  Unload(chara);
}

void TAccountLeases::WriteLeaving() {
  std::vector<TAccountRow> rows;
  {
    std::lock_guard world(FLock);
    for (const auto& [id, account] : FLeaving) {
      // Each row gives up its hold in the same write that saves it.
      TAccountRow& row = rows.emplace_back(AccountRow(account.Record, account.IsNew));
      row.Release = true;
      row.KeepStored = account.KeepStored;
      row.HandOver = account.HandOver;
    }
  }
  if (rows.empty()) return;
  try {
    // With every changed account that stays: the other side of a trade with one that leaves is
    // in the same transaction. Written or not (no longer held: another world has it), the
    // account is gone from here.
    FAccounts.SaveAllAccounts(rows);
  } catch (const TAccountDBError& e) {
    // Kept for the next look; the hold ends with its time should the store stay away.
    LogError(e.what());
    return;
  }
  std::lock_guard world(FLock);
  // Only the rows just written are erased; accounts that started leaving during the save wait for
  // the next look.
  for (const TAccountRow& row : rows) FLeaving.erase(row.AccountID);
}

void TAccountLeases::Renew(const std::vector<std::string>& held, std::chrono::steady_clock::time_point now) {
  // Set before trying, so that a failing store is retried a third of the hold's time later rather
  // than at every tick.
  FLastRenewal = now;
  std::vector<std::string> lost;
  try {
    lost = FStore->Renew(held);
    FLastRenewed = now;
  } catch (const TAccountDBError& e) {
    LogError(e.what());
    // Past its time another world may have taken any of them.
    if (now - FLastRenewed < FStore->Holder().Time) return;
    lost = held;
  }
  if (lost.empty()) return;
  std::lock_guard world(FLock);
  for (const std::string& id : lost) {
    // A lost account that was leaving is dropped without its last write.
    FLeaving.erase(id);
    int index = FCharas.IndexOfAccountID(id);
    if (index < 0) continue;
    TChara& chara = FCharas[size_t(index)];
    LogErrorFormat("ID:%sの保持を更新できなかったため切断しました", id);
    chara.Disconnect();
    Unload(chara);
  }
}

void TAccountLeases::Unload(TChara& chara) {
  // The ID is unregistered only when it still points to this object, so another character
  // registered under that ID stays.
  if (FCharas.TryGetByCharaID(chara.ID) == &chara) FCharas.UnregisterCharaID(chara.ID);
  FCharas.Remove(chara);
}
