// TPeriodicBackup: copies of the embedded account store made every interval into a folder of
// their own, named by the time of the copy in UTC (Account-YYYYMMDD-HHMMSS.db), the newest few
// kept. Owned by TMorvane; Poll and Stop are called from the frame loop's thread. Each copy runs
// on a thread of its own, through the store's online backup, and never takes the global lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>

#include "base/clock.h"

class TPeriodicBackup {
 public:
  // The first copy is due one interval after the making. `clock` outlives the object.
  TPeriodicBackup(std::filesystem::path store, std::filesystem::path folder, uint32_t intervalMs, int keep,
                  const IClock& clock);
  ~TPeriodicBackup() { Stop(); }
  TPeriodicBackup(const TPeriodicBackup&) = delete;
  TPeriodicBackup& operator=(const TPeriodicBackup&) = delete;

  // Starts a copy when one is due and none is running; a copy logs its own result line.
  void Poll();
  // Abandons a copy in flight (its temporary file goes) and waits for its thread.
  void Stop();

 private:
  void Copy();

  std::filesystem::path FStore;
  std::filesystem::path FFolder;
  uint32_t FInterval;
  int FKeep;
  const IClock& FClock;
  uint32_t FBasis;
  std::atomic<bool> FCancelled{false};
  std::future<void> FRunning;
};

// The name of the periodic copy made at `time`.
std::string BackupFileName(std::chrono::system_clock::time_point time);
// Removes the oldest periodic copies in `folder` until `keep` are left, with the temporary files
// of copies that never finished; files named otherwise are the operator's and stay.
void KeepNewestBackups(const std::filesystem::path& folder, int keep);
