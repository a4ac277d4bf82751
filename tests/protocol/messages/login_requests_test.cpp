// The login requests as our client writes them, read back by the login service's readers.
#include "protocol/messages/login_requests.h"

#include <gtest/gtest.h>

#include "support/request_round_trip.h"

namespace {

// Each request is built with the client's message type and read by the login service's reader; the
// read value, or its one field, must equal what was written.
TEST(LoginRequests, ReadBackAsWritten) {
  using namespace client;
  // The version notice is 20001, the ID both the login and game services accept.
  EXPECT_EQ(ReadBack(TMsgCheckVersionNtf(kClientVersion), ReadCheckVersionRequest).Version, kClientVersion);
  EXPECT_EQ(ReadBack(TMsgLoginAuthenticationReq(TAuthenticationRequest{"haruko", "0123456789abcdef0123456789abcdef"}),
                     ReadAuthenticationRequest),
            (TAuthenticationRequest{"haruko", "0123456789abcdef0123456789abcdef"}));
  EXPECT_EQ(ReadBack(TMsgLoginSchoolListReq(3), ReadSchoolListRequest).WorldID, 3);
  EXPECT_EQ(ReadBack(TMsgLoginCheckCharNameReq("はるこ"), ReadCheckCharNameRequest).Name, "はるこ");
  // A negative number checks that the phone field travels signed.
  EXPECT_EQ(ReadBack(TMsgLoginCheckPhoneReq(-1234), ReadCheckPhoneRequest).Number, -1234);
  // Every field gets a distinct value, so a swap of two fields in the writer or reader shows up as
  // a mismatch.
  TCharaRequest chara{"はるこ", 5678, 2, 3, 4, 5, 6, 12, 31, 4};
  EXPECT_EQ(ReadBack(TMsgLoginCreateCharReq(chara), ReadCharaRequest), chara);
}

}  // namespace
