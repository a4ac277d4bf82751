// The online copy of the embedded account store: SQLite's backup API copies the database page by
// page into another file while a server goes on writing it, and the copy is one committed state
// of the store. It opens connections of its own and never touches the world or its lock; any
// thread, or another process, may run it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

struct TBackupPace {
  int PagesPerStep = 64;  // the store's read lock is held for one step only
  std::chrono::milliseconds BusyPause{20};  // the wait after a step found the store being written
  std::chrono::milliseconds MostBusy{60000};  // the longest the store may keep the copy waiting
};

// Copies the store `source` into `target` through `target` + ".tmp", which takes the target's
// place only once it is whole and passes SQLite's integrity check; returns the number of
// accounts in the copy. `cancelled`, asked between steps, abandons the copy. Throws
// TAccountDBError with the reason (no store, a busy store, a file error, a cancel) and leaves no
// temporary file behind.
int BackupAccountDB(const std::filesystem::path& source, const std::filesystem::path& target,
                    const TBackupPace& pace = {}, const std::function<bool()>& cancelled = {});
