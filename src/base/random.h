// TRandom: a uniform pseudo-random source that a seed fixes completely, so a run can be repeated.
// The game world owns one (seeded from the clock unless told otherwise) and hands it to what draws:
// fights, drops, wandering monsters, vending machines, scripts. Not locked: used under the
// global lock.
#pragma once

#include <cstdint>
#include <random>

class TRandom {
 public:
  explicit TRandom(uint32_t seed) : FEngine(seed) {}
  TRandom(const TRandom&) = delete;
  TRandom& operator=(const TRandom&) = delete;

  // A seed that differs from run to run.
  static uint32_t ClockSeed();

  // A value in 0..n-1 (0 when n <= 0).
  int Below(int n);
  // A value in from..to-1, like a half-open range (from when to <= from).
  int Range(int from, int to);

 private:
  // The engine's output is fixed by the language for a given seed; the library's distributions
  // are not, so Below maps it to a range itself.
  std::mt19937 FEngine;
};
