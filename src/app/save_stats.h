// TSaveStats: the save passes of the run (periodic, on a stop signal, final): how many, how long
// they took, how many failed (whether the periodic save is failing now is TSaveStatus's). Owned by TMorvane; written by
// whichever thread saves, read from the net threads; its own small lock.
#pragma once

#include <cstdint>
#include <mutex>

struct TSaveFigures {
  uint64_t Passes = 0;    // finished, failed ones included
  uint64_t Failures = 0;
  double Seconds = 0;     // all passes together
  double LastSeconds = 0;
};

class TSaveStats {
 public:
  void Record(double seconds, bool failed) {
    std::lock_guard lock(FLock);
    ++FFigures.Passes;
    FFigures.Failures += failed;
    FFigures.Seconds += seconds;
    FFigures.LastSeconds = seconds;
  }
  TSaveFigures Figures() const {
    std::lock_guard lock(FLock);
    return FFigures;
  }

 private:
  mutable std::mutex FLock;
  TSaveFigures FFigures;
};
