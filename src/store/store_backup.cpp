#include "store/store_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "store/account_db.h"

namespace {

namespace fs = std::filesystem;

struct TCloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using TConnection = std::unique_ptr<sqlite3, TCloseConnection>;

TConnection OpenDatabase(const fs::path& file, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  TConnection connection(db);
  if (rc != SQLITE_OK)
    throw TAccountDBError(file.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  return connection;
}

// The one text a statement of one column gives back; throws with SQLite's reason.
std::string QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string text;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    auto column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    text = column != nullptr ? column : "";
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW) throw TAccountDBError(std::string("バックアップを確かめられません: ") + sqlite3_errmsg(db));
  return text;
}

// Copies every page of source into destination in steps that each hold the source's read lock
// briefly, so a server goes on saving between them.
void CopyPages(sqlite3* source, sqlite3* destination, const TBackupPace& pace, const std::function<bool()>& cancelled) {
  sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
  if (backup == nullptr) throw TAccountDBError(std::string("バックアップを始められません: ") + sqlite3_errmsg(destination));
  int pages = pace.PagesPerStep;
  int lastRemaining = -1;
  std::chrono::milliseconds busy{0};
  int rc = SQLITE_OK;
  while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    if (cancelled && cancelled()) break;
    rc = sqlite3_backup_step(backup, pages);
    if (rc == SQLITE_OK) {
      // A save between two steps makes the copy begin again. Larger steps then let it finish
      // between two saves, however busy the store is.
      int remaining = sqlite3_backup_remaining(backup);
      if (lastRemaining >= 0 && remaining > lastRemaining) pages = pages > (1 << 20) ? -1 : pages * 2;
      lastRemaining = remaining;
    } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      busy += pace.BusyPause;
      if (busy > pace.MostBusy) break;
      std::this_thread::sleep_for(pace.BusyPause);
    }
  }
  sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE) return;
  if (cancelled && cancelled()) throw TAccountDBError("バックアップを中止しました");
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw TAccountDBError("アカウントデータベースが使用中のためバックアップできません");
  throw TAccountDBError(std::string("バックアップに失敗しました: ") + sqlite3_errstr(rc));
}

// The rename is kept over a crash only once the folder itself is on disk.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int BackupAccountDB(const fs::path& source, const fs::path& target, const TBackupPace& pace,
                    const std::function<bool()>& cancelled) {
  std::error_code ec;
  // Opening a missing store would create an empty one.
  if (!fs::is_regular_file(source, ec)) throw TAccountDBError(source.string() + " がありません");
  if (fs::equivalent(source, target, ec)) throw TAccountDBError(target.string() + " はアカウントデータベースそのものです");
  fs::path temp = target;
  temp += ".tmp";
  RemoveDatabaseFile(temp);
  int accounts = 0;
  try {
    TConnection from = OpenDatabase(source, SQLITE_OPEN_READONLY);
    TConnection to = OpenDatabase(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    CopyPages(from.get(), to.get(), pace, cancelled);
    std::string check = QueryText(to.get(), "PRAGMA integrity_check;");
    if (check != "ok") throw TAccountDBError("バックアップが壊れています: " + check);
    accounts = std::stoi(QueryText(to.get(), "SELECT count(*) FROM tbl_account;"));
  } catch (...) {
    RemoveDatabaseFile(temp);
    throw;
  }
  // The copy holds every password hash: no wider access than the store's own.
  fs::permissions(temp, fs::status(source, ec).permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    RemoveDatabaseFile(temp);
    throw TAccountDBError(target.string() + ": " + ec.message());
  }
  SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return accounts;
}
