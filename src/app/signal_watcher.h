// TSignalWatcher: turns SIGINT, SIGTERM and SIGHUP (the operator's stop requests) into a call on
// an ordinary thread, where locks may be taken. BlockStopSignals must run on the main thread
// before any other thread starts, so that no thread receives them asynchronously.
// Owned by TMorvane; the callback runs on the watcher's own thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Blocks the stop signals for the calling thread and every thread it starts later.
// Returns false when that is not possible.
bool BlockStopSignals();

class TSignalWatcher {
 public:
  explicit TSignalWatcher(std::function<void(int)> onSignal);
  ~TSignalWatcher();
  TSignalWatcher(const TSignalWatcher&) = delete;
  TSignalWatcher& operator=(const TSignalWatcher&) = delete;

 private:
  std::function<void(int)> FOnSignal;
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};
