// TSaveStatus: whether the last periodic save failed, since when and why, for the operator's
// views of the server (log, metrics, status page). Owned by TMorvane beside the periodic save,
// which alone writes it (the frame loop's thread); read from any thread, under its own mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class TSaveStatus {
 public:
  struct TFailure {
    std::chrono::system_clock::time_point Since;  // the first failure of this run of failures
    std::string Reason;                           // the latest failure's
    uint32_t Passes = 0;                          // failed passes since the last good one
  };

  // Nothing while the last periodic save succeeded (or none has run yet).
  std::optional<TFailure> Failure() const;

  void Failed(const std::string& reason, std::chrono::system_clock::time_point now);
  // Ends a run of failures; returns it (nothing when there was none).
  std::optional<TFailure> Succeeded();

 private:
  mutable std::mutex FMutex;
  std::optional<TFailure> FFailure;
};
