// TAccountDB: the embedded account store, one SQLite database file with the table tbl_account
// (id, xml), one row per account holding its XML document as UTF-16 text. It knows rows and
// transactions only, never the world's objects. One instance, owned by the game world, which
// uses it from one thread at a time (start-up, one save pass at a time, shutdown); it has no
// lock of its own.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/account_store.h"

class TAccountDB : public IAccountStore {
 public:
  explicit TAccountDB(std::filesystem::path file);
  ~TAccountDB() override;
  TAccountDB(const TAccountDB&) = delete;
  TAccountDB& operator=(const TAccountDB&) = delete;

  // Opens or creates the database file and its table and prepares the statements; compacts a
  // database that existed before. Throws TAccountDBError.
  void Open() override;
  // Finalises the statements and closes the connection; safe to call when closed.
  void Close() override;
  bool IsOpen() const { return FSqlite != nullptr; }
  // Set by Open when the database file did not exist before.
  bool ImportNeeded() const override { return FImportNeeded; }
  const std::filesystem::path& File() const { return FFile; }

  bool BeginTransaction();
  // True when the transaction was committed. A failed COMMIT is logged and rolled back, so
  // nothing of the pass is kept and the store is ready for the next transaction.
  bool CommitTransaction();
  // SQLite's own words for the last statement that did not complete, with the system's error
  // where the file failed ("disk I/O error: Read-only file system").
  const std::string& LastError() const { return FLastError; }
  // Ends an open transaction without keeping its writes.
  void RollbackTransaction();

  // Writes a new row; false when the statement does not complete (e.g. the ID has a row).
  bool Insert(std::string_view accountID, std::u16string_view document);
  // Replaces the document of the row; a row that does not exist yet is inserted instead.
  bool Update(std::string_view accountID, std::u16string_view document);
  bool Delete(std::string_view accountID) override;

  // A row refused by a constraint (a new row whose ID has one) is left out and the others are
  // kept; any other failure of a row (a full disk, a read-only file system, an I/O error) fails
  // the batch as a failed commit does, with SQLite's reason in the message.
  std::optional<std::vector<bool>> WriteBatch(std::span<const TAccountRow> rows) override;
  // Replaces the store with a new database holding exactly these rows, inserted in one
  // transaction, all or nothing: they go into a staging file (File() + ".import") that takes the
  // store's place only when complete, so a failure or a crash part-way leaves no store at all
  // and the next start sees a first start again. The store is open afterwards. Throws
  // TAccountDBError with the reason ("BEGIN", "ID:<account ID>", "COMMIT", a file error) after
  // removing the store and the staging file.
  void CreateWithRows(std::span<const TAccountRow> rows) override;
  // Closes the store and removes its file (with its journal).
  void Discard() override;

  // Every row in the order SQLite returns them. Throws TAccountDBError when the SELECT cannot
  // be prepared.
  void ForEachRow(const TRowVisitor& row) override;

 private:
  sqlite3_stmt* Prepare(std::u16string_view sql, const char* failure);
  bool Write(sqlite3_stmt* statement, const char* what, std::string_view accountID,
             std::u16string_view document, bool documentFirst);
  // Steps and resets the statement; a failure's code and reason are kept for the caller.
  bool Step(sqlite3_stmt* statement);
  void Execute(std::u16string_view sql, const char* prepareFailure, const char* stepFailure);

  std::filesystem::path FFile;
  sqlite3* FSqlite = nullptr;
  sqlite3_stmt* FStmtBegin = nullptr;
  sqlite3_stmt* FStmtCommit = nullptr;
  sqlite3_stmt* FStmtRollback = nullptr;
  sqlite3_stmt* FStmtInsert = nullptr;
  sqlite3_stmt* FStmtUpdate = nullptr;
  sqlite3_stmt* FStmtDelete = nullptr;
  bool FImportNeeded = false;
  int FLastCode = SQLITE_OK;
  std::string FLastError;
};

// Removes a database file with its rollback journal; a missing file is no error.
void RemoveDatabaseFile(const std::filesystem::path& file);
