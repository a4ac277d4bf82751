// The fast clock of the test build: its milliseconds against the host's.
#include "base/clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Rate 20 over 50 µs gives 1 ms, so the clock advances while the host has not reached its next
// millisecond. Rate 1 over 2500 µs gives 2, so the fraction is dropped.
TEST(RatedClock, RunsRateTimesTheHostsTimeEvenBetweenTwoHostMilliseconds) {
  struct Case {
    uint32_t Rate;
    std::chrono::microseconds HostPassed;
    uint32_t Passed;
  };
  for (Case c : {Case{1, 2500us, 2}, Case{20, 50us, 1}, Case{20, 9s, 180000}, Case{1000, 600s, 600000000}}) {
    SCOPED_TRACE(c.Rate);
    std::chrono::steady_clock::time_point host{};
    // The clock reads the host time through this lambda, so the test moves time by changing host.
    TRatedClock clock(c.Rate, [&host] { return host; });
    uint32_t start = clock.Now();
    host += c.HostPassed;
    EXPECT_EQ(uint32_t(clock.Now() - start), c.Passed);
  }
}

TEST(RatedClock, RateZeroIsRefused) { EXPECT_THROW(TRatedClock(0), std::invalid_argument); }

}  // namespace
