// The world-time notice as the client reads it.
#include "protocol/messages/time_messages.h"

#include <gtest/gtest.h>

namespace {

// The whole frame is compared, length header included, so a change to the header or body size
// fails here too.
TEST(TimeMessages, WorldTimeNoticeLayout) {
  TMsgWorldTimeNtf change(TMsgWorldTimeNtf::kSeasonChange, 2);
  auto f = change.Frame();
  EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.end()),
            (std::vector<uint8_t>{8, 0, 0, 0, 0x25, 0x4E, 1, 2, 0xCC, 0xCC, 0x98, 0x3A, 0, 0}));
  TMsgWorldTimeNtf enter(TMsgWorldTimeNtf::kSeasonEnter, 0);
  // For the enter notice, bytes 10 and 11 read low byte first must make 45000.
  EXPECT_EQ(enter.Frame()[10] | enter.Frame()[11] << 8, 45000);
}

}  // namespace
