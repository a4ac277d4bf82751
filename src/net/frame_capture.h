// TFrameCapture: the recording of chosen accounts' connections for support cases: which accounts
// (the "CaptureAccounts" setting) and where their files go. A connection of a listed account is
// recorded from the moment its login or entry is accepted, one file per connection, named with the
// account, the service and the time. Fixed at start-up; Open may be called from any thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "net/frame_recorder.h"

class TFrameCapture {
 public:
  // `accounts`: account IDs separated by commas (spaces around them are ignored). The folder is
  // made, readable by its owner only, when the first recording starts.
  TFrameCapture(const std::string& accounts, std::filesystem::path folder);

  bool Lists(const std::string& accountID) const { return FAccounts.contains(accountID); }
  // A recorder in a new file for a connection of this account to `service`; null when the
  // account is not listed or the file cannot be made (logged).
  std::unique_ptr<TFrameRecorder> Open(const std::string& accountID, const std::string& service,
                                       const TFrameRecorder::TEndpoints& endpoints);

  // "<account>-<service>-<yyyymmdd-hhmmss>-<n>.pcap", characters that do not belong in a file
  // name replaced with "_".
  static std::string FileName(const std::string& accountID, const std::string& service, std::time_t when, int n);

 private:
  std::set<std::string> FAccounts;
  std::filesystem::path FFolder;
  std::atomic<int> FOpened{0};
};
