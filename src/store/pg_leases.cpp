/*
 * Keeps this world's holds on accounts in the lease table, with each row naming the holding world
 * and its epoch. Every end time is reckoned by the server as now() plus FHolder.Time seconds.
 * Claim, Release, AskHolderToRelease and StoredAccountIDs share FClaims under FClaimMutex. Renew,
 * FreeOlderEpochs and ReleaseAll use FRenewals without a lock. Each method reconnects its
 * connection first if it was lost.
 */
#include "store/pg_leases.h"

#include <algorithm>
#include <cstdlib>

#include "base/log.h"
#include "store/account_store.h"
#include "store/pg_account_store.h"

namespace {

// A hold is taken when nobody has it, when it ended, or when an older epoch of this very world
// has it; never from another live holder.
constexpr const char* kClaim =
    "INSERT INTO lease AS l (account_id, world_id, epoch, expires) "
    "VALUES ($1, $2::integer, $3::bigint, now() + make_interval(secs => $4::integer)) "
    "ON CONFLICT (account_id) DO UPDATE SET world_id = EXCLUDED.world_id, epoch = EXCLUDED.epoch, "
    "expires = EXCLUDED.expires "
    "WHERE l.expires < now() OR (l.world_id = EXCLUDED.world_id AND l.epoch <= EXCLUDED.epoch)";

// Extends only the rows this world and epoch still hold, and returns their IDs so Renew can tell
// which holds were lost.
constexpr const char* kRenew =
    "UPDATE lease SET expires = now() + make_interval(secs => $3::integer) "
    "WHERE world_id = $1::integer AND epoch = $2::bigint AND account_id = ANY($4::text[]) RETURNING account_id";

}  // namespace

// Neither connection is opened here; the first call on each connects it.
TPgLeases::TPgLeases(const std::string& uri, TLeaseHolder holder)
    : FHolder(holder), FClaims(uri), FRenewals(uri) {}

TPgLeases::TClaim TPgLeases::Claim(const std::string& accountID) {
  std::lock_guard lock(FClaimMutex);
  FClaims.EnsureConnected();
  TClaim claim;
  TPgResult claimed = FClaims.Exec(kClaim, {{accountID}, {std::to_string(FHolder.WorldID)},
                                            {std::to_string(FHolder.Epoch)}, {std::to_string(FHolder.Time.count())}});
  // The upsert changes one row when it inserts or takes over. When the WHERE of kClaim refuses
  // another live holder, it changes none.
  claim.Claimed = ChangedRows(claimed.get()) == 1;
  // An account stored before characters had lasting IDs gets its ID with its first claim.
  TPgResult row = FClaims.Exec(claim.Claimed ? "UPDATE account SET chara_id = COALESCE(chara_id, nextval('chara_id_seq')) "
                                               "WHERE id = $1 RETURNING document, chara_id::text"
                                             : "SELECT document, chara_id::text FROM account WHERE id = $1",
                               {{accountID}}, true);
  // Without an account row, Document stays empty; Claimed may still be true, since a lease does
  // not need an account row.
  if (PQntuples(row.get()) != 1) return claim;
  claim.Document = PgDocument(PQgetvalue(row.get(), 0, 0), size_t(PQgetlength(row.get(), 0, 0)));
  // A null chara_id comes back as an empty value, which parses to 0.
  claim.CharaID = std::atoi(std::string(PQgetvalue(row.get(), 0, 1), size_t(PQgetlength(row.get(), 0, 1))).c_str());
  return claim;
}

// The delete matches this world and epoch, so a hold another world has since taken is left alone.
// On failure the hold simply runs out at its end time.
void TPgLeases::Release(const std::string& accountID) noexcept {
  std::lock_guard lock(FClaimMutex);
  try {
    FClaims.EnsureConnected();
    FClaims.Exec("DELETE FROM lease WHERE account_id = $1 AND world_id = $2::integer AND epoch = $3::bigint",
                 {{accountID}, {std::to_string(FHolder.WorldID)}, {std::to_string(FHolder.Epoch)}});
  } catch (const TAccountDBError& e) {
    // The hold ends with its time.
    LogError(e.what());
  }
}

void TPgLeases::AskHolderToRelease(const std::string& accountID) {
  std::lock_guard lock(FClaimMutex);
  FClaims.EnsureConnected();
  // The payload "<world_id>:<account_id>" has the form TPgListener parses. Without a lease row, no
  // notice is sent.
  FClaims.Exec("SELECT pg_notify($1, world_id || ':' || account_id) FROM lease WHERE account_id = $2",
               {{kKickChannel}, {accountID}});
}

std::vector<std::string> TPgLeases::StoredAccountIDs() {
  std::lock_guard lock(FClaimMutex);
  FClaims.EnsureConnected();
  TPgResult rows = FClaims.Exec("SELECT id FROM account ORDER BY id");
  std::vector<std::string> ids;
  for (int i = 0; i < PQntuples(rows.get()); ++i) ids.emplace_back(PQgetvalue(rows.get(), i, 0));
  return ids;
}

// For example, held {a,b,c} with {c,a} returned sorts to {a,c}, so the result is {b}. An empty
// held sends {}, which matches nothing, and returns nothing.
std::vector<std::string> TPgLeases::Renew(const std::vector<std::string>& held) {
  FRenewals.EnsureConnected();
  TPgResult renewed = FRenewals.Exec(kRenew, {{std::to_string(FHolder.WorldID)}, {std::to_string(FHolder.Epoch)},
                                              {std::to_string(FHolder.Time.count())}, {PgTextArray(held)}});
  std::vector<std::string> kept;
  for (int i = 0; i < PQntuples(renewed.get()); ++i) kept.emplace_back(PQgetvalue(renewed.get(), i, 0));
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> lost;
  for (const std::string& id : held)
    if (!std::binary_search(kept.begin(), kept.end(), id)) lost.push_back(id);
  return lost;
}

// Takes epochs below the current one only, leaving this epoch's holds in place.
void TPgLeases::FreeOlderEpochs() {
  FRenewals.EnsureConnected();
  FRenewals.Exec("DELETE FROM lease WHERE world_id = $1::integer AND epoch < $2::bigint",
                 {{std::to_string(FHolder.WorldID)}, {std::to_string(FHolder.Epoch)}});
}

// Errors are logged, not thrown, so shutdown goes on; holds left behind end with their time.
void TPgLeases::ReleaseAll() noexcept {
  try {
    FRenewals.EnsureConnected();
    FRenewals.Exec("DELETE FROM lease WHERE world_id = $1::integer AND epoch = $2::bigint",
                   {{std::to_string(FHolder.WorldID)}, {std::to_string(FHolder.Epoch)}});
  } catch (const TAccountDBError& e) {
    LogError(e.what());
  }
}
