// The host's millisecond clock: a 32-bit counter that wraps at 2^32, like the timestamps of the
// frame loop; differences are taken in unsigned 32-bit arithmetic. Any thread.
#pragma once

#include <chrono>
#include <cstdint>

inline uint32_t TickCount() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
