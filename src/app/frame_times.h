// TFrameTimes: how long the frames of the frame loop take (mean, 99th percentile, longest), over
// a period, in 0.1 ms steps. Owned by TMorvane and used by the frame loop's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The frames of one period.
struct TFrameSummary {
  uint64_t Frames = 0;
  double MeanMs = 0, P99Ms = 0, LongestMs = 0;
};

// "n frames, mean x ms, p99 y ms, longest z ms".
std::string FormatFrameSummary(const TFrameSummary& summary);

class TFrameTimes {
 public:
  static constexpr uint32_t kStepMicros = 100;  // one histogram step
  static constexpr size_t kSteps = 10000;       // up to one second; longer frames count in the last step

  void Add(uint32_t micros);
  uint64_t Count() const { return FCount; }
  // The period's figures; then starts a new period.
  TFrameSummary Take();

 private:
  std::vector<uint32_t> FSteps = std::vector<uint32_t>(kSteps, 0);
  uint64_t FCount = 0;
  uint64_t FTotalMicros = 0;
  uint32_t FLongestMicros = 0;
};
