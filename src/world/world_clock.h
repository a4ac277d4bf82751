// TWorldClock: the phase of the world's day (0..3) and when it last changed. Writing a phase
// above 3 writes 0; writing the current phase changes nothing, not even the time of the change.
// Owned by TMorvane; used under the global lock.
#pragma once

#include <cstdint>

class TWorldClock {
 public:
  static constexpr uint8_t kPhases = 4;

  uint8_t Phase() const { return FPhase; }
  uint32_t Basis() const { return FBasis; }
  // Starts the clock at phase 0 without announcing it.
  void Reset(uint32_t now) {
    FPhase = 0;
    FBasis = now;
  }
  // Returns true when the phase changed (and the change is to be announced).
  bool Set(uint8_t phase, uint32_t now) {
    if (phase >= kPhases) phase = 0;
    if (phase == FPhase) return false;
    FPhase = phase;
    FBasis = now;
    return true;
  }

 private:
  uint8_t FPhase = 0;
  uint32_t FBasis = 0;
};
