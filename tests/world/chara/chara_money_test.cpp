// A character's money: what a gain and a payment do at the edges, the ceiling and an empty purse.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "world/world_fixture.h"

namespace {

class CharaMoney : public TWorldFixture {};

TEST_F(CharaMoney, AGainStopsAtTheCeilingAndAPaymentNeedsTheMoneyHeld) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct TCase {
    const char* What;
    int64_t Held;
    int64_t Add;   // applied first, when not 0
    int64_t Take;  // then, when not 0
    int64_t After;
    int64_t Added;
    bool Taken;
  } cases[] = {
      {"a gain", 100, 50, 0, 150, 50, false},
      {"a gain past the ceiling", kMaxTaff - 10, 25, 0, kMaxTaff, 10, false},
      {"a gain that would wrap 64 bits", kMaxTaff, kMax, 0, kMaxTaff, 0, false},
      {"a negative gain", 100, -40, 0, 100, 0, false},
      {"money held above the ceiling", kMaxTaff + 5, 1, 0, kMaxTaff, -5, false},
      {"money held below zero", -30, 10, 0, 10, 40, false},
      {"a payment of all", 100, 0, 100, 0, 0, true},
      {"a payment above the money held", 100, 0, 101, 100, 0, false},
      {"a negative payment", 100, 0, -1, 100, 0, false},
  };
  TChara& c = AddChara("Aki");
  for (const TCase& k : cases) {
    c.Taff = k.Held;
    int64_t added = k.Add ? c.AddTaff(k.Add) : 0;
    bool taken = k.Take ? c.TakeTaff(k.Take) : false;
    EXPECT_EQ(c.Taff, k.After) << k.What;
    EXPECT_EQ(added, k.Added) << k.What;
    EXPECT_EQ(taken, k.Taken) << k.What;
  }
}

}  // namespace
