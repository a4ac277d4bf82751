// TPgLeases: the holds of one world process on accounts of the shared store, one row of the lease
// table per account (the world, its epoch, and an end by the server's clock). A world claims an
// account when it logs in, renews the holds of its accounts in one statement, and gives each up
// when the account leaves it; a hold that ended may be taken by any world, and a newer epoch of
// the same world takes its older epochs' holds at once. Claims come from any thread (one at a
// time, on a connection of their own); renewals and the rest from the keeper's thread only.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/account_store.h"
#include "store/pg_connection.h"

class TPgLeases {
 public:
  static constexpr const char* kKickChannel = "account_kick";

  struct TClaim {
    bool Claimed = false;                   // this world holds the account now
    std::optional<std::u16string> Document;  // the stored document; none: no such account
    int32_t CharaID = 0;  // the ID the store keeps for its character (claimed: never 0)
  };

  // Throws TAccountDBError when the URI cannot be used.
  TPgLeases(const std::string& uri, TLeaseHolder holder);

  const TLeaseHolder& Holder() const { return FHolder; }

  // Claims the account (free, its hold ended, or held by an older epoch of this world) and reads
  // its document afterwards, so that a save of the former holder committed before the claim is
  // in it; a claimed account without a character ID is given one. Throws TAccountDBError when the
  // store cannot be reached.
  TClaim Claim(const std::string& accountID);
  // Gives up the hold on an account that was claimed and not loaded; never throws.
  void Release(const std::string& accountID) noexcept;
  // Asks the world that holds the account to let it go (a notice on kKickChannel whose body is
  // the account ID). Throws TAccountDBError when the store cannot be reached.
  void AskHolderToRelease(const std::string& accountID);

  // Every account ID of the store, held or not. Throws TAccountDBError.
  std::vector<std::string> StoredAccountIDs();

  // Renews the holds on `held` in one statement; the IDs of those this world no longer holds.
  // Throws TAccountDBError when the store cannot be reached.
  std::vector<std::string> Renew(const std::vector<std::string>& held);
  // Frees the holds of this world's older epochs (a restart's accounts are free at once).
  void FreeOlderEpochs();
  // Gives up every hold of this epoch (the shutdown, after the last save); never throws.
  void ReleaseAll() noexcept;

 private:
  TLeaseHolder FHolder;
  std::mutex FClaimMutex;
  TPgConnection FClaims;    // under FClaimMutex
  TPgConnection FRenewals;  // the keeper's thread
};
