/*
 * Draws uniform integers from one clock-seeded Mersenne Twister shared by both functions; an empty
 * or reversed range returns 0 or from without drawing.
 */
#include "world/world_random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Source() {
  static std::mt19937 source(
      uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  return source;
}
}  // namespace

int WorldRandom(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(Source());
}

int WorldRandomRange(int from, int to) {
  if (to <= from) return from;
  return from + WorldRandom(to - from);
}
