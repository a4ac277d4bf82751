// The slow-down of wrong administration passwords, on a clock the test moves.
#include <gtest/gtest.h>

#include "services/admin/admin_server.h"

namespace {

using namespace std::chrono_literals;
using TClock = TAdminPasswordThrottle::TClock;

// Traces the doubling on one address: the n-th failure in a row sets a wait of min(2^(n-1), 64)
// seconds, so the seventh gives 64 and the ninth, 256 uncapped, also 64. Each step checks that 1
// ms before the wait ends is refused and that the exact end is allowed.
TEST(AdminPasswordThrottle, DelayDoublesPerWrongPasswordUpToItsLongestAndEndsWithARightOne) {
  TAdminPasswordThrottle throttle;
  const TClock::time_point t0{};
  EXPECT_TRUE(throttle.MayTry("10.0.0.1", t0));
  // After the n-th failure in a row the address waits min(2^(n-1), 64) seconds.
  const std::chrono::seconds delays[] = {1s, 2s, 4s, 8s, 16s, 32s, 64s, 64s, 64s};
  TClock::time_point now = t0;
  for (auto delay : delays) {
    SCOPED_TRACE(delay.count());
    throttle.Failed("10.0.0.1", now);
    EXPECT_FALSE(throttle.MayTry("10.0.0.1", now + delay - 1ms));
    // A second address is asked at the moment of each failure, so a wait is kept per address and
    // is not shared.
    EXPECT_TRUE(throttle.MayTry("10.0.0.2", now)) << "other addresses are not held up";
    now += delay;
    EXPECT_TRUE(throttle.MayTry("10.0.0.1", now));
  }
  // After a right password the count starts over: one failure then gives only the first 1 s wait,
  // so the try one second later is allowed.
  throttle.Succeeded("10.0.0.1");
  throttle.Failed("10.0.0.1", now);
  EXPECT_TRUE(throttle.MayTry("10.0.0.1", now + 1s)) << "counting starts again after a right password";
}

// Five failures at one instant would mean a 16 s wait; fifteen quiet minutes drop the count, so
// the next failure waits only 1 s.
TEST(AdminPasswordThrottle, AQuietQuarterOfAnHourForgetsTheFailures) {
  TAdminPasswordThrottle throttle;
  TClock::time_point now{};
  for (int i = 0; i < 5; ++i) throttle.Failed("10.0.0.1", now);
  now += 15min;
  EXPECT_TRUE(throttle.MayTry("10.0.0.1", now));
  throttle.Failed("10.0.0.1", now);
  EXPECT_TRUE(throttle.MayTry("10.0.0.1", now + 1s)) << "the first delay again";
}

// Ten more addresses than the table holds fail 1 ms apart. The newest must still be held while
// peer0, among the ten oldest, has been dropped and may try at once.
TEST(AdminPasswordThrottle, ManyAddressesKeepTheTableBoundedAndTheNewestDelays) {
  TAdminPasswordThrottle throttle;
  TClock::time_point now{};
  for (size_t i = 0; i < TAdminPasswordThrottle::kMaxAddresses + 10; ++i) {
    now += 1ms;
    throttle.Failed("peer" + std::to_string(i), now);
  }
  EXPECT_FALSE(throttle.MayTry("peer" + std::to_string(TAdminPasswordThrottle::kMaxAddresses + 9), now));
  EXPECT_TRUE(throttle.MayTry("peer0", now)) << "the oldest entries made room";
}

}  // namespace
