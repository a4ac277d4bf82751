#include "app/frame_times.h"

#include <fmt/format.h>

#include <algorithm>

void TFrameTimes::Add(uint32_t micros) {
  ++FSteps[std::min<size_t>(micros / kStepMicros, kSteps - 1)];
  ++FCount;
  FTotalMicros += micros;
  FLongestMicros = std::max(FLongestMicros, micros);
}

std::string TFrameTimes::TakeSummary() {
  double p99 = 0;
  uint64_t below = 0, wanted = (FCount * 99 + 99) / 100;
  for (size_t i = 0; i < kSteps; ++i) {
    below += FSteps[i];
    if (below >= wanted) {
      p99 = double((i + 1) * kStepMicros) / 1000.0;  // the upper edge of the step
      break;
    }
  }
  std::string text = fmt::format("{} frames, mean {:.2f} ms, p99 {:.1f} ms, longest {:.2f} ms", FCount,
                                 FCount ? double(FTotalMicros) / double(FCount) / 1000.0 : 0.0, p99,
                                 double(FLongestMicros) / 1000.0);
  *this = TFrameTimes();
  return text;
}
