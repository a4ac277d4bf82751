// TAccountDB: the lasting copy of every account, one SQLite database file with the table
// tbl_account (id, xml), one row per account holding its XML document as UTF-16 text.
// One instance, owned by the game world; used only under the global lock, or at start-up and
// shutdown when no other thread runs. Has no lock of its own.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "store/chara_document.h"

class TCharaDB;

// An error of opening or using the store; its message is the line shown to the operator.
class TAccountDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TAccountDB {
 public:
  explicit TAccountDB(std::filesystem::path file);
  ~TAccountDB();
  TAccountDB(const TAccountDB&) = delete;
  TAccountDB& operator=(const TAccountDB&) = delete;

  // Opens or creates the database file and its table and prepares the statements; compacts a
  // database that existed before. Throws TAccountDBError.
  void Open();
  // Finalises the statements and closes the connection; safe to call when closed.
  void Close();
  bool IsOpen() const { return FSqlite != nullptr; }
  // Set by Open when the database file did not exist before.
  bool ImportNeeded() const { return FImportNeeded; }
  const std::filesystem::path& File() const { return FFile; }

  bool BeginTransaction();
  // True when the transaction was committed. A failed COMMIT is logged and rolled back, so
  // nothing of the pass is kept and the store is ready for the next transaction.
  bool CommitTransaction();
  // Ends an open transaction without keeping its writes.
  void RollbackTransaction();

  // Writes a new row; false when the statement does not complete (e.g. the ID has a row).
  bool Insert(std::string_view accountID, std::u16string_view document);
  // Replaces the document of the row; a row that does not exist yet is inserted instead.
  bool Update(std::string_view accountID, std::u16string_view document);
  bool Delete(std::string_view accountID);

  // Opens the store and fills the account list. On a first start (no database file) the
  // accounts of the old single-file store importFile are imported, all or nothing: the new
  // database appears only once every account is in it. Throws TAccountDBError when the store
  // cannot be opened or read, or when the import fails.
  void LoadAllAccounts(TCharaDB& charas, const TSkillLookup& skills,
                       const std::filesystem::path& importFile);
  // Writes every changed account in one transaction; an account's flags are cleared only once
  // the transaction is committed. Throws when the pass failed (after committing what was
  // written, when it was an error of one account's write).
  void SaveAllAccounts(TCharaDB& charas);
  // Accounts whose stored document could not be read whole are never written over it.
  bool IsKeptAsStored(const std::string& accountID) const {
    return FKeptAsStored.contains(accountID);
  }

  // Calls row(document) for every stored document, in the order SQLite returns them.
  // Throws TAccountDBError when the SELECT cannot be prepared.
  void ForEachDocument(const std::function<void(std::u16string_view document)>& row);

 private:
  sqlite3_stmt* Prepare(std::u16string_view sql, const char* failure);
  bool Write(sqlite3_stmt* statement, const char* what, std::string_view accountID,
             std::u16string_view document, bool documentFirst);
  bool Step(sqlite3_stmt* statement);
  void Import(TCharaDB& charas, const TSkillLookup& skills, const std::filesystem::path& importFile);
  void LoadRows(TCharaDB& charas, const TSkillLookup& skills);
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
  std::unordered_set<std::string> FKeptAsStored;
};
