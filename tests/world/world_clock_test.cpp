// The world clock's phase rules, and its quarter of an hour on the world's clock.
#include "world/world_clock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "base/settings.h"
#include "places/game_world.h"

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

// A clock moved by hand.
struct THandClock final : IClock {
  uint32_t Ms = 0;
  uint32_t Now() const override { return Ms; }
  void Sleep(uint32_t) const override { throw std::logic_error("the world never sleeps"); }
};

TEST(WorldClock, TheWorldStepsAPhaseAQuarterOfAnHourAfterTheLastChangeOnItsOwnClock) {
  // From just below the counter's wrap, so the quarter is taken across it.
  THandClock clock;
  clock.Ms = 0xFFFFFF00u;
  TGlobalLock lock;
  TSettings settings;
  TGameWorld world(lock, settings, nullptr, clock);
  std::lock_guard held(lock);
  world.ResetClock();

  clock.Ms += TGameWorld::kWorldClockStep - 1;
  world.AdvanceClock();
  EXPECT_EQ(world.WorldTime(), 0);
  clock.Ms += 1;
  world.AdvanceClock();
  EXPECT_EQ(world.WorldTime(), 1);

  // A change from elsewhere (a command, a script) restarts the quarter.
  clock.Ms += TGameWorld::kWorldClockStep / 2;
  world.SetWorldTime(3);
  clock.Ms += TGameWorld::kWorldClockStep - 1;
  world.AdvanceClock();
  EXPECT_EQ(world.WorldTime(), 3);
  clock.Ms += 1;
  world.AdvanceClock();
  EXPECT_EQ(world.WorldTime(), 0);
}

}  // namespace
