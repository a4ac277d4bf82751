#include "store/account_db.h"

#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/log.h"
#include "world/chara.h"
#include "world/chara_db.h"

namespace {

constexpr std::u16string_view kCreateTable =
    u"CREATE TABLE IF NOT EXISTS tbl_account(id TEXT PRIMARY KEY, xml TEXT);";

int ByteSize(std::u16string_view text) { return static_cast<int>(text.size() * sizeof(char16_t)); }

}  // namespace

TAccountDB::TAccountDB(std::filesystem::path file) : FFile(std::move(file)) {}

TAccountDB::~TAccountDB() { Close(); }

sqlite3_stmt* TAccountDB::Prepare(std::u16string_view sql, const char* failure) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare16_v2(FSqlite, sql.data(), ByteSize(sql), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw TAccountDBError(failure);
  }
  return statement;
}

void TAccountDB::Execute(std::u16string_view sql, const char* prepareFailure,
                         const char* stepFailure) {
  sqlite3_stmt* statement = Prepare(sql, prepareFailure);
  int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) throw TAccountDBError(stepFailure);
}

void TAccountDB::Open() {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(FFile.parent_path(), ec);
  FImportNeeded = !std::filesystem::exists(FFile, ec);
  std::u16string path = Utf8ToUtf16(FFile.string());
  if (sqlite3_open16(path.c_str(), &FSqlite) != SQLITE_OK) {
    Close();
    throw TAccountDBError("アカウントデータベースが開けません");
  }
  try {
    Execute(kCreateTable, "テーブルが作成できません", "テーブルが作成できません");
    FStmtBegin = Prepare(u"BEGIN;", "トランザクションが開始できません");
    FStmtCommit = Prepare(u"COMMIT;", "トランザクションが終了できません");
    FStmtRollback = Prepare(u"ROLLBACK;", "トランザクションが終了できません");
    FStmtInsert = Prepare(u"INSERT INTO tbl_account VALUES(?, ?);", "アカウントが追加できません");
    FStmtUpdate =
        Prepare(u"UPDATE tbl_account SET xml=? WHERE id=?;", "アカウントを更新できません");
    FStmtDelete = Prepare(u"DELETE FROM tbl_account WHERE id=?", "アカウントを削除できません");
    if (!FImportNeeded) Execute(u"VACUUM;", "空き領域の解放ができません", "空き領域の解放に失敗しました");
  } catch (...) {
    Close();
    throw;
  }
}

void TAccountDB::Close() {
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

bool TAccountDB::Step(sqlite3_stmt* statement) {
  if (statement == nullptr) return false;
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

bool TAccountDB::BeginTransaction() { return Step(FStmtBegin); }

bool TAccountDB::CommitTransaction() {
  if (Step(FStmtCommit)) return true;
  LogErrorFormat("アカウントデータベースのコミットに失敗しました(%s)",
                 FSqlite != nullptr ? sqlite3_errmsg(FSqlite) : "closed");
  RollbackTransaction();
  return false;
}

void TAccountDB::RollbackTransaction() {
  if (FSqlite != nullptr && sqlite3_get_autocommit(FSqlite) == 0) Step(FStmtRollback);
}

bool TAccountDB::Write(sqlite3_stmt* statement, const char* what, std::string_view accountID,
                       std::u16string_view document, bool documentFirst) {
  if (statement == nullptr) return false;
  std::u16string id = Utf8ToUtf16(accountID);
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
  if (sqlite3_changes(FSqlite) > 0) return true;
  // No row yet (its insert was lost or never made): keep the account rather than drop it.
  return Insert(accountID, document);
}

bool TAccountDB::Delete(std::string_view accountID) {
  if (FStmtDelete == nullptr) return false;
  FKeptAsStored.erase(std::string(accountID));
  std::u16string id = Utf8ToUtf16(accountID);
  sqlite3_reset(FStmtDelete);
  if (sqlite3_bind_text16(FStmtDelete, 1, id.data(), ByteSize(id), SQLITE_TRANSIENT) != SQLITE_OK)
    return false;
  return Step(FStmtDelete);
}

void TAccountDB::ForEachDocument(const std::function<void(std::u16string_view)>& row) {
  if (FSqlite == nullptr) throw TAccountDBError("アカウントデータベースが開けません");
  sqlite3_stmt* select = Prepare(u"SELECT * FROM tbl_account;", "アカウントが読み込めません");
  try {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      auto text = static_cast<const char16_t*>(sqlite3_column_text16(select, 1));
      int bytes = sqlite3_column_bytes16(select, 1);
      row(std::u16string_view(text != nullptr ? text : u"", bytes / sizeof(char16_t)));
    }
    if (rc != SQLITE_DONE) throw TAccountDBError("アカウントが読み込めません");
  } catch (...) {
    sqlite3_finalize(select);
    throw;
  }
  sqlite3_finalize(select);
}

namespace {

// The error class named in the reading error lines.
constexpr const char* kDocumentErrorClass = "TDocumentError";

// Removes a database file with its rollback journal.
void RemoveDatabaseFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::path journal = file;
  journal += "-journal";
  std::filesystem::remove(journal, ec);
}

}  // namespace

void TAccountDB::LoadAllAccounts(TCharaDB& charas, const TSkillLookup& skills,
                                 const std::filesystem::path& importFile) {
  Open();
  if (FImportNeeded) {
    std::error_code ec;
    if (std::filesystem::exists(importFile, ec)) Import(charas, skills, importFile);
    return;
  }
  LoadRows(charas, skills);
}

void TAccountDB::Import(TCharaDB& charas, const TSkillLookup& skills,
                        const std::filesystem::path& importFile) {
  auto fail = [&](const std::string& reason) {
    throw TAccountDBError(fmt::format("アカウントのインポートに失敗しました({}): {}",
                                      importFile.string(), reason));
  };
  pugi::xml_document source;
  pugi::xml_parse_result parsed = source.load_file(importFile.c_str());
  if (!parsed) {
    LogErrorFormat("XML読み込みエラー(%s): (%s)", kDocumentErrorClass, importFile.string());
    LogError(parsed.description());
    // Going on would leave an empty store that never imports again.
    Close();
    RemoveDatabaseFile(FFile);
    fail(parsed.description());
  }

  struct TImportRow {
    TChara* Chara;
    std::u16string Document;
  };
  std::vector<TImportRow> rows;
  for (pugi::xml_node node : source.document_element().children()) {
    if (node.type() != pugi::node_element) continue;
    TReadAccountResult read = ReadAccount(node, charas, skills);
    if (read.Chara == nullptr) continue;
    if (read.Complete) {
      rows.push_back({read.Chara, AccountDocument(*read.Chara)});
      continue;
    }
    // What could not be read is kept as it was, only with the password hashed.
    pugi::xml_document kept;
    pugi::xml_node declaration = kept.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-16");
    pugi::xml_node account = kept.append_copy(node);
    account.set_name("Account");
    ReplaceStoredPassword(account, read.Chara->Password());
    rows.push_back({read.Chara, DocumentText(kept)});
    FKeptAsStored.insert(read.Chara->AccountID());
  }

  // The accounts go into a staging file that replaces the store only when complete, so a
  // failure or a crash part-way leaves no store and the next start imports again.
  Close();
  RemoveDatabaseFile(FFile);
  std::filesystem::path staging = FFile;
  staging += ".import";
  RemoveDatabaseFile(staging);
  {
    TAccountDB target(staging);
    try {
      target.Open();
      if (!target.BeginTransaction()) fail("BEGIN");
      for (const TImportRow& row : rows)
        if (!target.Insert(row.Chara->AccountID(), row.Document))
          fail("ID:" + row.Chara->AccountID());
      if (!target.CommitTransaction()) fail("COMMIT");
    } catch (...) {
      target.Close();
      RemoveDatabaseFile(staging);
      throw;
    }
  }
  std::error_code ec;
  std::filesystem::rename(staging, FFile, ec);
  if (ec) {
    RemoveDatabaseFile(staging);
    fail(ec.message());
  }
  Open();
  // Written just now: nothing is pending for these accounts.
  for (const TImportRow& row : rows) row.Chara->SetModified(false);
  LogFormat("%d のアカウントをインポートしました.", static_cast<int>(charas.Count()));
}

void TAccountDB::LoadRows(TCharaDB& charas, const TSkillLookup& skills) {
  std::vector<std::pair<std::string, std::u16string>> patched;
  ForEachDocument([&](std::u16string_view text) {
    pugi::xml_document document;
    try {
      ParseAccountDocument(document, text);
    } catch (const TDocumentError& e) {
      LogErrorFormat("XML読み込みエラー(%s): %s", kDocumentErrorClass, e.what());
      throw TAccountDBError(fmt::format("アカウントデータが読み込めません: {}", e.what()));
    }
    pugi::xml_node account = document.document_element();
    TReadAccountResult read = ReadAccount(account, charas, skills);
    if (read.Chara == nullptr || read.Complete) return;
    FKeptAsStored.insert(read.Chara->AccountID());
    LogErrorFormat("アカウント(%s)は読み込めなかった値を残すため保存されません",
                   read.Chara->AccountID());
    if (read.PasswordHashed) {
      ReplaceStoredPassword(account, read.Chara->Password());
      patched.emplace_back(read.Chara->AccountID(), DocumentText(document));
    }
  });
  LogFormat("%d のアカウントをロードしました.", static_cast<int>(charas.Count()));
  // A clear password must not stay in the store even where the rest of the row is kept.
  if (patched.empty()) return;
  if (!BeginTransaction()) throw TAccountDBError("トランザクションが開始できません");
  for (const auto& [accountID, document] : patched) Update(accountID, document);
  if (!CommitTransaction()) throw TAccountDBError("トランザクションが終了できません");
}

void TAccountDB::SaveAllAccounts(TCharaDB& charas) {
  if (charas.Count() == 0) return;
  if (!BeginTransaction()) {
    LogLine("アカウントデータが保存できませんでした");
    return;
  }
  std::vector<TChara*> written;
  std::exception_ptr failure;
  size_t count = charas.Count();
  try {
    for (size_t i = 0; i < count; ++i) {
      TChara& chara = charas[i];
      if (!chara.Modified() || IsKeptAsStored(chara.AccountID())) continue;
      std::u16string document = AccountDocument(chara);
      bool stored = chara.Freshly() ? Insert(chara.AccountID(), document)
                                    : Update(chara.AccountID(), document);
      // A failed write leaves the flags as they are, for the next save.
      if (stored) written.push_back(&chara);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (CommitTransaction()) {
    for (TChara* chara : written) {
      chara->SetFreshly(false);
      // An account in use is written again at every save.
      if (!chara->AccLogin && !chara->CharaLogin() && !chara->CommLogin()) chara->SetModified(false);
    }
    LogLine("アカウントデータを保存しました.");
  } else if (!failure) {
    throw TAccountDBError("アカウントデータが保存できませんでした");
  }
  if (failure) std::rethrow_exception(failure);
}
