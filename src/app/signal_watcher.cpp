/*
 * Collects the stop signals synchronously on a dedicated thread. BlockStopSignals keeps them
 * pending, and the thread takes each one with sigwait and passes it to the callback. The
 * destructor sets FStopping, then sends SIGTERM to that thread to wake it, and joins it.
 */
#include "app/signal_watcher.h"

#include <pthread.h>
#include <signal.h>

#include "base/thread_name.h"

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

bool BlockStopSignals() {
  sigset_t set = StopSignals();
  return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

TSignalWatcher::TSignalWatcher(std::function<void(int)> onSignal) : FOnSignal(std::move(onSignal)) {
  FThread = std::thread([this] {
    NameThisThread("signals");
    sigset_t set = StopSignals();
    for (;;) {
      int sig = 0;
      // A failed wait is retried rather than ending the thread.
      if (sigwait(&set, &sig) != 0) continue;
      // Checked after each wake so the destructor's own SIGTERM never reaches the callback.
      if (FStopping) return;
      FOnSignal(sig);
    }
  });
}

TSignalWatcher::~TSignalWatcher() {
  FStopping = true;
  // Wakes the watcher; it sees FStopping and leaves without running the callback.
  pthread_kill(FThread.native_handle(), SIGTERM);
  FThread.join();
}
