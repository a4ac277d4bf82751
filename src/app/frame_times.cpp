/*
 * Collects one period of frame times. Take summarizes the period and resets the object, so each
 * summary covers only the frames since the previous Take.
 */
#include "app/frame_times.h"

#include <fmt/format.h>

#include <algorithm>

void TFrameTimes::Add(uint32_t micros) {
  ++FSteps[std::min<size_t>(micros / kStepMicros, kSteps - 1)];
  ++FCount;
  FTotalMicros += micros;
  FLongestMicros = std::max(FLongestMicros, micros);
}

TFrameSummary TFrameTimes::Take() {
  TFrameSummary summary{FCount, FCount ? double(FTotalMicros) / double(FCount) / 1000.0 : 0.0, 0.0,
                        double(FLongestMicros) / 1000.0};
  // wanted is 99% of the frames, rounded up: 150 frames give (14850 + 99) / 100 = 149. The p99 is
  // the first step whose running count reaches it.
  uint64_t below = 0, wanted = (FCount * 99 + 99) / 100;
  for (size_t i = 0; i < kSteps; ++i) {
    below += FSteps[i];
    if (below >= wanted) {
      summary.P99Ms = double((i + 1) * kStepMicros) / 1000.0;  // the upper edge of the step
      break;
    }
  }
  *this = TFrameTimes();
  return summary;
}

std::string FormatFrameSummary(const TFrameSummary& s) {
  return fmt::format("{} frames, mean {:.2f} ms, p99 {:.1f} ms, longest {:.2f} ms", s.Frames, s.MeanMs, s.P99Ms,
                     s.LongestMs);
}
