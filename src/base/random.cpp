#include "base/random.h"

#include <chrono>

uint32_t TRandom::ClockSeed() {
  return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

int TRandom::Below(int n) {
  if (n <= 0) return 0;
  uint32_t bound = uint32_t(n);
  // Values below 2^32 mod bound would make the low results likelier; they are drawn again.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = uint32_t(FEngine());
    if (r >= threshold) return int(r % bound);
  }
}

int TRandom::Range(int from, int to) {
  if (to <= from) return from;
  return from + Below(int(uint32_t(to) - uint32_t(from)));
}
