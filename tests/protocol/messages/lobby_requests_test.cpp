// The lobby and wait-room requests as our client writes them, read back by the school service's
// readers.
#include "protocol/messages/lobby_requests.h"

#include <gtest/gtest.h>

#include "support/request_round_trip.h"

namespace {
using namespace client;

TEST(LobbyRequests, ReadBackAsWritten) {
  // The two settings requests order their fields differently and give the title different room.
  TRoomSettingsRequest settings{"はるこの部屋", 6901, 2, "ひみつ"};
  EXPECT_EQ(ReadBack(TMsgLobbyMakeRoomReq(settings), ReadMakeRoomRequest), settings);
  EXPECT_EQ(ReadBack(TMsgWaitRoomEditReq(settings), ReadWaitRoomEditRequest), settings);
  EXPECT_EQ(ReadBack(TMsgLobbyReserveJoinRoomReq(0xBEEF), ReadReserveJoinRoomRequest).RoomID, 0xBEEF);
  EXPECT_EQ(ReadBack(TMsgLobbyJoinRoomReq("ひみつ"), ReadJoinRoomRequest).Password, "ひみつ");
  EXPECT_EQ(ReadBack(TMsgWaitRoomSelectTeamReq(2), ReadSelectTeamRequest).Team, 2);
  EXPECT_EQ(ReadBack(TMsgWaitRoomTestInviteReq(4242), ReadTestInviteRequest).InvitedChara, 4242);
  EXPECT_TRUE(ReadBack(TMsgWaitRoomReadyReq(true), ReadReadyRequest).Ready);
  EXPECT_FALSE(ReadBack(TMsgWaitRoomReadyReq(false), ReadReadyRequest).Ready);
}

}  // namespace
