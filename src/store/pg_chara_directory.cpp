/*
 * Answers character name and ID questions against the shared store's account table, each call
 * holding FMutex for its whole use of the one connection. Reserve and TakeSessionKey change rows
 * in a single UPDATE whose conditions carry the checks, so no separate read can go stale.
 * FHolder's world and epoch tie reservations and session keys to this world.
 */
#include "store/pg_chara_directory.h"

#include <cstdlib>

#include "store/pg_account_store.h"

namespace {

// IDs as decimal text, for the integer[] cast in Friends.
std::vector<std::string> Texts(const std::vector<int32_t>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (int32_t value : values) texts.push_back(std::to_string(value));
  return texts;
}

}  // namespace

TPgCharaDirectory::TPgCharaDirectory(const std::string& uri, TLeaseHolder holder) : FHolder(holder), FConnection(uri) {}

bool TPgCharaDirectory::NameStored(const std::string& name, const std::string& exceptAccountID) {
  std::lock_guard lock(FMutex);
  FConnection.EnsureConnected();
  TPgResult found = FConnection.Exec("SELECT EXISTS (SELECT 1 FROM account WHERE chara_name = $1 AND id <> $2)",
                                     {{name}, {exceptAccountID}});
  // EXISTS yields one row whose text is t or f.
  return PQgetvalue(found.get(), 0, 0)[0] == 't';
}

int32_t TPgCharaDirectory::Reserve(const std::string& accountID, const std::string& name) {
  std::lock_guard lock(FMutex);
  FConnection.EnsureConnected();
  // The unique index on the name settles two worlds reserving it at once: the second fails.
  TPgResult reserved;
  try {
    reserved = FConnection.Exec(
        "UPDATE account SET chara_name = $2, chara_id = nextval('chara_id_seq') WHERE id = $1 "
        "AND EXISTS (SELECT 1 FROM lease WHERE account_id = $1 AND world_id = $3::integer AND epoch = $4::bigint) "
        "AND NOT EXISTS (SELECT 1 FROM account WHERE chara_name = $2 AND id <> $1) RETURNING chara_id",
        {{accountID}, {name}, {std::to_string(FHolder.WorldID)}, {std::to_string(FHolder.Epoch)}});
  } catch (const TAccountDBError&) {
    // A refused UPDATE on a live connection, such as the unique name index losing a race, reads as
    // 0; a broken connection is passed on.
    if (PQstatus(FConnection.Raw()) != CONNECTION_OK) throw;
    return 0;
  }
  // No returned row means the lease check or the name check failed.
  return PQntuples(reserved.get()) == 1 ? std::atoi(PQgetvalue(reserved.get(), 0, 0)) : 0;
}

std::string TPgCharaDirectory::TakeSessionKey(int32_t charaID, int32_t key) {
  std::lock_guard lock(FMutex);
  FConnection.EnsureConnected();
  TPgResult taken = FConnection.Exec(
      "UPDATE account SET session_key = NULL, session_world = NULL "
      "WHERE chara_id = $1::integer AND session_key = $2::integer AND session_world = $3::integer RETURNING id",
      {{std::to_string(charaID)}, {std::to_string(key)}, {std::to_string(FHolder.WorldID)}});
  // Clearing the key in the same UPDATE that matches it lets each key be taken only once.
  return PQntuples(taken.get()) == 1 ? PQgetvalue(taken.get(), 0, 0) : "";
}

std::vector<TPgCharaDirectory::TFriendRow> TPgCharaDirectory::Friends(const std::vector<int32_t>& ids) {
  std::lock_guard lock(FMutex);
  FConnection.EnsureConnected();
  TPgResult rows = FConnection.Exec(
      "SELECT a.chara_id::text, a.document, "
      "EXISTS (SELECT 1 FROM lease l WHERE l.account_id = a.id AND l.expires > now())::text "
      "FROM account a WHERE a.chara_id = ANY($1::integer[])",
      {{PgTextArray(Texts(ids))}}, true);
  std::vector<TFriendRow> friends;
  for (int i = 0; i < PQntuples(rows.get()); ++i) {
    TFriendRow& row = friends.emplace_back();
    row.CharaID = std::atoi(std::string(PQgetvalue(rows.get(), i, 0), size_t(PQgetlength(rows.get(), i, 0))).c_str());
    row.Document = PgDocument(PQgetvalue(rows.get(), i, 1), size_t(PQgetlength(rows.get(), i, 1)));
    // Online when any world's lease on the account has not expired, not only this world's lease.
    row.Online = PQgetvalue(rows.get(), i, 2)[0] == 't';
  }
  return friends;
}
