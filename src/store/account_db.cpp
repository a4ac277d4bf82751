/*
 * Stores accounts in an SQLite file, one row per account ID holding its document as UTF-16 text.
 * Open creates the directory, table and prepared statements for begin, commit, rollback, insert,
 * update and delete, and Close finalizes them. Every write passes through Step, which keeps the
 * last result code and message for the callers' errors. WriteBatch saves many rows in one
 * transaction. CreateWithRows builds a fresh database in a staging file and renames it into place.
 * Writes answer false while the database is closed.
 */
#include "store/account_db.h"

#include <cstring>
#include <system_error>
#include <utility>

#include "base/code_page.h"
#include "base/log.h"

namespace {

// The ID is the primary key, so inserting an existing ID fails with a constraint error.
constexpr std::u16string_view kCreateTable =
    u"CREATE TABLE IF NOT EXISTS tbl_account(id TEXT PRIMARY KEY, xml TEXT);";

// A save pass waits this long for a reader's lock, such as a backup's step (a few milliseconds),
// before its commit fails.
constexpr int kBusyTimeoutMs = 1000;

// SQLite's 16-bit calls take lengths in bytes, so a text of 5 characters gives 10.
int ByteSize(std::u16string_view text) { return static_cast<int>(text.size() * sizeof(char16_t)); }

}  // namespace

TAccountDB::TAccountDB(std::filesystem::path file) : FFile(std::move(file)) {}

TAccountDB::~TAccountDB() { Close(); }

// Throws with the given message on failure. sqlite3_finalize accepts a null statement, so a partly
// failed prepare is released either way.
sqlite3_stmt* TAccountDB::Prepare(std::u16string_view sql, const char* failure) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare16_v2(FSqlite, sql.data(), ByteSize(sql), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw TAccountDBError(failure);
  }
  return statement;
}

// Runs a one-shot statement. It is finalized before the result is checked, so a failed step still
// releases it.
void TAccountDB::Execute(std::u16string_view sql, const char* prepareFailure,
                         const char* stepFailure) {
  sqlite3_stmt* statement = Prepare(sql, prepareFailure);
  int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) throw TAccountDBError(stepFailure);
}

void TAccountDB::Open() {
  // Closing first lets Open be called again without leaking the earlier handle or statements.
  Close();
  std::error_code ec;
  std::filesystem::create_directories(FFile.parent_path(), ec);
  // Checked before opening, because sqlite3_open16 creates the file. An error during the check
  // counts as absent.
  FImportNeeded = !std::filesystem::exists(FFile, ec);
  std::u16string path = Utf8ToUtf16(FFile.string());
  if (sqlite3_open16(path.c_str(), &FSqlite) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails, and that handle must be closed.
    Close();
    throw TAccountDBError("アカウントデータベースが開けません");
  }
  // With extended codes on, a result carries extra bits above the primary code, which is why the
  // code below masks with 0xff.
  sqlite3_extended_result_codes(FSqlite, 1);
  sqlite3_busy_timeout(FSqlite, kBusyTimeoutMs);
  try {
    Execute(kCreateTable, "テーブルが作成できません", "テーブルが作成できません");
    FStmtBegin = Prepare(u"BEGIN;", "トランザクションが開始できません");
    FStmtCommit = Prepare(u"COMMIT;", "トランザクションが終了できません");
    FStmtRollback = Prepare(u"ROLLBACK;", "トランザクションが終了できません");
    FStmtInsert = Prepare(u"INSERT INTO tbl_account VALUES(?, ?);", "アカウントが追加できません");
    FStmtUpdate =
        Prepare(u"UPDATE tbl_account SET xml=? WHERE id=?;", "アカウントを更新できません");
    FStmtDelete = Prepare(u"DELETE FROM tbl_account WHERE id=?", "アカウントを削除できません");
    // Only an existing file is vacuumed; a new one has no free space to reclaim.
    if (!FImportNeeded) Execute(u"VACUUM;", "空き領域の解放ができません", "空き領域の解放に失敗しました");
  } catch (...) {
    Close();
    throw;
  }
}

void TAccountDB::Close() {
  // Each statement is nulled after finalizing, so Close can run twice (from Open and from the
  // destructor).
  for (sqlite3_stmt** statement : {&FStmtBegin, &FStmtCommit, &FStmtRollback, &FStmtInsert,
                                   &FStmtUpdate, &FStmtDelete}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (FSqlite != nullptr) {
    sqlite3_close(FSqlite);
    FSqlite = nullptr;
  }
}

// Runs a statement once and resets it for reuse. Only SQLITE_DONE counts as success, so SQLITE_ROW
// is failure here. A null statement returns false and leaves FLastCode unchanged.
bool TAccountDB::Step(sqlite3_stmt* statement) {
  if (statement == nullptr) return false;
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    FLastCode = rc;
    FLastError = sqlite3_errmsg(FSqlite);
    // The system's error is known only where a file operation failed.
    int primary = rc & 0xff;
    int system = sqlite3_system_errno(FSqlite);
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && system != 0)
      FLastError += std::string(": ") + std::strerror(system);
  }
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

bool TAccountDB::BeginTransaction() { return Step(FStmtBegin); }

// After a failed commit, the rollback keeps the connection from staying inside a transaction.
bool TAccountDB::CommitTransaction() {
  if (Step(FStmtCommit)) return true;
  LogErrorFormat("アカウントデータベースのコミットに失敗しました(%s)",
                 FSqlite != nullptr ? FLastError : std::string("closed"));
  RollbackTransaction();
  return false;
}

void TAccountDB::RollbackTransaction() {
  // sqlite3_get_autocommit returns 0 only while a transaction is open; SQLite may already have
  // rolled back on its own.
  if (FSqlite != nullptr && sqlite3_get_autocommit(FSqlite) == 0) Step(FStmtRollback);
}

// documentFirst matches UPDATE, where the document is ?1 and the ID is ?2. A bind failure throws,
// while a step failure returns false. SQLITE_TRANSIENT makes SQLite copy the text, so the local id
// may go out of scope.
bool TAccountDB::Write(sqlite3_stmt* statement, const char* what, std::string_view accountID,
                       std::u16string_view document, bool documentFirst) {
  if (statement == nullptr) return false;
  std::u16string id = Utf8ToUtf16(accountID);
  // Binding is refused on a statement that has not been reset.
  sqlite3_reset(statement);
  int idIndex = documentFirst ? 2 : 1;
  int documentIndex = documentFirst ? 1 : 2;
  auto bind = [&](int index, std::u16string_view text) {
    if (sqlite3_bind_text16(statement, index, text.data(), ByteSize(text), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      throw TAccountDBError(fmt::format("bind error at {}({})", what, index));
  };
  // Parameters are bound in their own order so a failure names the first one that failed.
  if (documentFirst) {
    bind(documentIndex, document);
    bind(idIndex, id);
  } else {
    bind(idIndex, id);
    bind(documentIndex, document);
  }
  return Step(statement);
}

bool TAccountDB::Insert(std::string_view accountID, std::u16string_view document) {
  return Write(FStmtInsert, "Insert", accountID, document, false);
}

bool TAccountDB::Update(std::string_view accountID, std::u16string_view document) {
  if (!Write(FStmtUpdate, "Update", accountID, document, true)) return false;
  // sqlite3_changes counts the rows changed by the connection's last completed statement; 0 means
  // no row had this ID.
  if (sqlite3_changes(FSqlite) > 0) return true;
  // No row yet (its insert was lost or never made): keep the account rather than drop it.
  return Insert(accountID, document);
}

bool TAccountDB::Delete(std::string_view accountID) {
  if (FStmtDelete == nullptr) return false;
  std::u16string id = Utf8ToUtf16(accountID);
  sqlite3_reset(FStmtDelete);
  // Deleting an ID that has no row still ends in SQLITE_DONE and answers true.
  if (sqlite3_bind_text16(FStmtDelete, 1, id.data(), ByteSize(id), SQLITE_TRANSIENT) != SQLITE_OK)
    return false;
  return Step(FStmtDelete);
}

// Prepares a fresh SELECT on each call. A null ID or document reaches the visitor as an empty
// view. An exception from the visitor finalizes the statement and propagates.
void TAccountDB::ForEachRow(const TRowVisitor& row) {
  if (FSqlite == nullptr) throw TAccountDBError("アカウントデータベースが開けません");
  sqlite3_stmt* select = Prepare(u"SELECT * FROM tbl_account;", "アカウントが読み込めません");
  try {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      auto id = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      auto text = static_cast<const char16_t*>(sqlite3_column_text16(select, 1));
      int bytes = sqlite3_column_bytes16(select, 1);
      row(id != nullptr ? std::string_view(id) : std::string_view(),
          std::u16string_view(text != nullptr ? text : u"", bytes / sizeof(char16_t)));
    }
    // The loop stops on any code other than SQLITE_ROW; only SQLITE_DONE means every row was read.
    if (rc != SQLITE_DONE) throw TAccountDBError("アカウントが読み込めません");
  } catch (...) {
    sqlite3_finalize(select);
    throw;
  }
  sqlite3_finalize(select);
}

namespace {

constexpr const char* kNotSaved = "アカウントデータが保存できませんでした: ";

}  // namespace

// Also removes SQLite's rollback journal. Errors are ignored, so missing files are fine.
void RemoveDatabaseFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::path journal = file;
  journal += "-journal";
  std::filesystem::remove(journal, ec);
}

// Answers nullopt when BEGIN fails, otherwise one flag per row. For example, [new A whose ID
// already exists, update B] gives {false, true]: a constraint failure only clears that row's flag.
// Any other failure rolls back and throws.
std::optional<std::vector<bool>> TAccountDB::WriteBatch(std::span<const TAccountRow> rows) {
  if (!BeginTransaction()) return std::nullopt;
  std::vector<bool> written(rows.size(), false);
  try {
    for (size_t i = 0; i < rows.size(); ++i) {
      const TAccountRow& row = rows[i];
      written[i] = row.IsNew ? Insert(row.AccountID, row.Document) : Update(row.AccountID, row.Document);
      // SQLite may have ended the whole transaction on such a failure already: going on would
      // write the other rows one by one, outside any transaction.
      if (!written[i] && (FLastCode & 0xff) != SQLITE_CONSTRAINT) throw TAccountDBError(kNotSaved + FLastError);
    }
  } catch (...) {
    RollbackTransaction();
    throw;
  }
  // CommitTransaction has already rolled back by the time this throws.
  if (!CommitTransaction()) throw TAccountDBError(kNotSaved + FLastError);
  return written;
}

void TAccountDB::Discard() {
  Close();
  RemoveDatabaseFile(FFile);
}

// The current file is discarded first, so on any failure no database file remains and this object
// stays closed. Rows with duplicate IDs make the insert fail and abort the whole import.
void TAccountDB::CreateWithRows(std::span<const TAccountRow> rows) {
  Discard();
  std::filesystem::path staging = FFile;
  staging += ".import";
  RemoveDatabaseFile(staging);
  {
    // Kept in its own scope so its destructor closes the staging file before the rename.
    TAccountDB target(staging);
    try {
      target.Open();
      if (!target.BeginTransaction()) throw TAccountDBError("BEGIN");
      for (const TAccountRow& row : rows)
        if (!target.Insert(row.AccountID, row.Document)) throw TAccountDBError("ID:" + row.AccountID);
      if (!target.CommitTransaction()) throw TAccountDBError("COMMIT");
    } catch (...) {
      target.Close();
      RemoveDatabaseFile(staging);
      throw;
    }
  }
  std::error_code ec;
  // If the rename fails, the staging file is removed and the error's message is thrown.
  std::filesystem::rename(staging, FFile, ec);
  if (ec) {
    RemoveDatabaseFile(staging);
    throw TAccountDBError(ec.message());
  }
  // The renamed file exists now, so FImportNeeded is false and Open vacuums it.
  Open();
}
