// The world clock's phase rules.
#include "world/world_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldClock, OutOfRangeIsPhaseZeroAndOnlyARealChangeCounts) {
  struct Case {
    uint8_t From, Write, Phase;
    bool Changed;
  };
  for (Case c : {Case{0, 4, 0, false}, Case{2, 200, 0, true}, Case{2, 2, 2, false}, Case{1, 3, 3, true},
                 Case{3, 0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << int(c.From) << " <- " << int(c.Write));
    TWorldClock clock;
    clock.Reset(100);
    clock.Set(c.From, 100);
    EXPECT_EQ(clock.Set(c.Write, 5000), c.Changed);
    EXPECT_EQ(clock.Phase(), c.Phase);
    EXPECT_EQ(clock.Basis(), c.Changed ? 5000u : 100u) << "only a change restarts the quarter of an hour";
  }
}

}  // namespace
