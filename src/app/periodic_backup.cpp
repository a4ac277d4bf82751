/*
 * Makes timed copies of the embedded account store and trims the folder they go to. Poll, called
 * from the frame loop, collects a finished copy and, once the interval has passed since the last
 * start, runs Copy on an async thread. Copy writes the new file, logs it and trims the folder to
 * the newest copies. Stop raises the cancel flag the backup reads and waits for the thread.
 */
#include "app/periodic_backup.h"

#include <algorithm>
#include <ctime>
#include <regex>
#include <vector>

#include "base/log.h"
#include "base/thread_name.h"
#include "base/time_text.h"
#include "store/account_db.h"
#include "store/store_backup.h"

namespace {

namespace fs = std::filesystem;

// A periodic copy's name, or the temporary file of one (group 1 set).
const std::regex kCopyName(R"(Account-\d{8}-\d{6}\.db(\.tmp)?)");

}  // namespace

std::string BackupFileName(std::chrono::system_clock::time_point time) {
  return FormatTime(time, "Account-%Y%m%d-%H%M%S.db", TTimeZone::Utc);
}

// A folder that cannot be listed is skipped, with the error code left unread. With keep 3 and five
// copies the two oldest go; a negative keep counts as 0 and removes every copy.
void KeepNewestBackups(const fs::path& folder, int keep) {
  std::vector<fs::path> copies;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::smatch match;
    std::string name = entry.path().filename().string();
    if (!std::regex_match(name, match, kCopyName)) continue;
    if (match[1].matched) RemoveDatabaseFile(entry.path());
    else copies.push_back(entry.path());
  }
  // The names sort as their times do.
  std::sort(copies.begin(), copies.end());
  for (size_t i = 0; i + size_t(std::max(keep, 0)) < copies.size(); ++i) RemoveDatabaseFile(copies[i]);
}

TPeriodicBackup::TPeriodicBackup(fs::path store, fs::path folder, uint32_t intervalMs, int keep, const IClock& clock)
    : FStore(std::move(store)), FFolder(std::move(folder)), FInterval(intervalMs), FKeep(keep), FClock(clock),
      FBasis(clock.Now()) {}

void TPeriodicBackup::Poll() {
  using namespace std::chrono_literals;
  if (FRunning.valid()) {
    if (FRunning.wait_for(0s) != std::future_status::ready) return;
    FRunning.get();
  }
  // The interval runs from the last start, not from the end of a copy; unsigned subtraction keeps
  // it right across a clock wrap.
  if (uint32_t(FClock.Now() - FBasis) < FInterval) return;
  FBasis = FClock.Now();
  FRunning = std::async(std::launch::async, [this] {
    NameThisThread("backup");
    Copy();
  });
}

void TPeriodicBackup::Copy() {
  fs::path target = FFolder / BackupFileName(std::chrono::system_clock::now());
  try {
    fs::create_directories(FFolder);
    // The predicate lets Stop abandon the copy. An exception from the folder creation, the backup
    // or the trimming is logged and the copy is given up, and the folder is trimmed only after a
    // backup returns.
    int accounts = BackupAccountDB(FStore, target, {}, [this] { return FCancelled.load(); });
    LogFormat("Server: バックアップを作成しました: %s (%d アカウント)", target.string(), accounts);
    KeepNewestBackups(FFolder, FKeep);
  } catch (const std::exception& e) {
    LogErrorFormat("Server: バックアップに失敗しました(%s)", e.what());
  }
}

void TPeriodicBackup::Stop() {
  FCancelled = true;
  if (FRunning.valid()) FRunning.get();
}
