/*
 * Keeps accounts in the shared PostgreSQL store: documents travel as UTF-16LE bytes through
 * PgDocumentBytes and PgDocument, and each row goes through kInsert or kUpsert, as
 * TAccountRow::IsNew picks. WriteBatch works in one transaction: HeldRows reads and locks this
 * world's leases, only held rows are written, hand-overs are stored beside written rows, and
 * released leases are deleted before COMMIT. Until FenceWrites sets FHolder, every row counts as
 * held.
 */
#include "store/pg_account_store.h"

#include <algorithm>

#include "store/pg_schema.h"

namespace {

// An empty name and ID 0 are stored as NULL; an ID that already has a row changes nothing, which
// callers treat as not written.
constexpr const char* kInsert =
    "INSERT INTO account (id, document, chara_name, chara_id) VALUES ($1, $2, NULLIF($3, ''), NULLIF($4::integer, 0)) "
    "ON CONFLICT (id) DO NOTHING";
// A name another account took meanwhile (a rename racing one in another world) keeps the name
// stored before, rather than failing the whole batch on the unique name.
constexpr const char* kUpsert =
    "INSERT INTO account (id, document, chara_name, chara_id) VALUES ($1, $2, NULLIF($3, ''), NULLIF($4::integer, 0)) "
    "ON CONFLICT (id) DO UPDATE SET document = EXCLUDED.document, chara_id = EXCLUDED.chara_id, "
    "chara_name = CASE WHEN EXISTS (SELECT 1 FROM account o WHERE o.chara_name = EXCLUDED.chara_name "
    "AND o.id <> EXCLUDED.id) THEN account.chara_name ELSE EXCLUDED.chara_name END";

TPgResult WriteRow(TPgConnection& connection, const char* statement, const TAccountRow& row) {
  return connection.Exec(statement, {{row.AccountID},
                                     {PgDocumentBytes(row.Document), true},
                                     {row.CharaName},
                                     {std::to_string(row.CharaID)}});
}

}  // namespace

// Two bytes per code unit, low byte first: 0x0041 gives 41 00 and 0x3042 gives 42 30; PgDocument
// reverses this.
std::string PgDocumentBytes(std::u16string_view document) {
  std::string bytes(document.size() * 2, '\0');
  for (size_t i = 0; i < document.size(); ++i) {
    bytes[2 * i] = char(document[i] & 0xFF);
    bytes[2 * i + 1] = char(document[i] >> 8);
  }
  return bytes;
}

std::u16string PgDocument(const char* bytes, size_t size) {
  if (size % 2 != 0) throw TAccountDBError("アカウントが読み込めません(奇数バイトの文書)");
  std::u16string document(size / 2, u'\0');
  for (size_t i = 0; i < document.size(); ++i)
    document[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  return document;
}

// A version mismatch closes the connection before throwing, so the store is left closed.
void TPgAccountStore::Open() {
  FConnection.Connect();
  int found = PgSchemaVersion(FConnection);
  if (found == PgSchemaVersionExpected()) return;
  FConnection.Close();
  throw TAccountDBError("アカウントストアのスキーマのバージョン(" + std::to_string(found) +
                        ")がこのプログラムのもの(" + std::to_string(PgSchemaVersionExpected()) +
                        ")と違います(morvane --migrate で合わせてください)");
}

std::optional<std::vector<bool>> TPgAccountStore::WriteBatch(std::span<const TAccountRow> rows) {
  try {
    FConnection.EnsureConnected();
    FConnection.Exec("BEGIN");
  } catch (const TAccountDBError&) {
    // A failed connect or BEGIN returns nothing, before any row is touched.
    return std::nullopt;
  }
  std::vector<bool> written(rows.size(), false);
  try {
    std::vector<bool> held = HeldRows(rows);
    std::vector<std::string> released;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TAccountRow& row = rows[i];
      if (!held[i]) continue;
      if (row.Release && FHolder) released.push_back(row.AccountID);
      // A KeepStored row counts as written without any statement, so its hand-over is still
      // stored; any other row needs exactly one changed row.
      written[i] = row.KeepStored || ChangedRows(WriteRow(FConnection, row.IsNew ? kInsert : kUpsert, row).get()) == 1;
      if (written[i] && row.HandOver)
        FConnection.Exec("UPDATE account SET session_key = $2::integer, session_world = $3::integer WHERE id = $1",
                         {{row.AccountID}, {std::to_string(row.HandOver->SessionKey)},
                          {std::to_string(row.HandOver->WorldID)}});
    }
    // Deleted in the same transaction as the writes, so no other world sees the lease gone before
    // the document commits; only held rows reach this list.
    if (!released.empty())
      FConnection.Exec("DELETE FROM lease WHERE world_id = $1::integer AND epoch = $2::bigint AND account_id = ANY($3::text[])",
                       {{std::to_string(FHolder->WorldID)}, {std::to_string(FHolder->Epoch)}, {PgTextArray(released)}});
    FConnection.Exec("COMMIT");
  } catch (const TAccountDBError& e) {
    // Any failure after BEGIN rolls back the whole batch, including rows already written.
    FConnection.Rollback();
    throw TAccountDBError(std::string("アカウントデータが保存できませんでした: ") + e.what());
  }
  return written;
}

std::vector<bool> TPgAccountStore::HeldRows(std::span<const TAccountRow> rows) {
  if (!FHolder) return std::vector<bool>(rows.size(), true);
  std::vector<std::string> ids;
  for (const TAccountRow& row : rows) ids.push_back(row.AccountID);
  // FOR SHARE: a claim by another world waits for this commit, so the document it reads next is
  // this one, and nothing of this world lands after it.
  TPgResult result = FConnection.Exec(
      "SELECT account_id FROM lease WHERE world_id = $1::integer AND epoch = $2::bigint "
      "AND account_id = ANY($3::text[]) FOR SHARE",
      {{std::to_string(FHolder->WorldID)}, {std::to_string(FHolder->Epoch)}, {PgTextArray(ids)}});
  std::vector<std::string> held;
  for (int i = 0; i < PQntuples(result.get()); ++i) held.emplace_back(PQgetvalue(result.get(), i, 0));
  std::sort(held.begin(), held.end());
  std::vector<bool> rowsHeld(rows.size());
  // Rows a, b, c with leases on a and c give true, false, true; a duplicated ID gets the same
  // answer each time.
  for (size_t i = 0; i < rows.size(); ++i) rowsHeld[i] = std::binary_search(held.begin(), held.end(), rows[i].AccountID);
  return rowsHeld;
}

bool TPgAccountStore::Delete(std::string_view accountID) {
  try {
    FConnection.EnsureConnected();
    // True even when no row had this ID; only a thrown error gives false.
    FConnection.Exec("DELETE FROM account WHERE id = $1", {{std::string(accountID)}});
    return true;
  } catch (const TAccountDBError&) {
    return false;
  }
}

void TPgAccountStore::CreateWithRows(std::span<const TAccountRow> rows) {
  FConnection.EnsureConnected();
  FConnection.Exec("BEGIN");
  try {
    for (const TAccountRow& row : rows) {
      // A duplicate ID changes no row under DO NOTHING, throws here and, through the catch, rolls
      // back every row added before it.
      if (ChangedRows(WriteRow(FConnection, kInsert, row).get()) != 1) throw TAccountDBError("ID:" + row.AccountID);
    }
    FConnection.Exec("COMMIT");
  } catch (...) {
    FConnection.Rollback();
    throw;
  }
}

void TPgAccountStore::ForEachRow(const TRowVisitor& row) {
  FConnection.EnsureConnected();
  TPgResult result = FConnection.Exec("SELECT id, document FROM account", {}, true);
  for (int i = 0; i < PQntuples(result.get()); ++i) {
    std::string_view id(PQgetvalue(result.get(), i, 0), size_t(PQgetlength(result.get(), i, 0)));
    // A document with an odd byte count throws after the earlier rows were already visited.
    row(id, PgDocument(PQgetvalue(result.get(), i, 1), size_t(PQgetlength(result.get(), i, 1))));
  }
}
