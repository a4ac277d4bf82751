// The way of a party from the town into an episode and back through the real binary and our
// client over loopback sockets: the town's gate, a wait room made and joined, the start that
// sends every member to the attraction service, the episode's field, a member lost on the way,
// the way home, and the room's place free again once its last player has left. The lobby
// handlers' answers are tested in one process.
#include <gtest/gtest.h>

#include "client/room_client.h"
#include "client/world_client.h"
#include "protocol/messages/login_requests.h"
#include "support/test_server.h"

#include <thread>

namespace {

using namespace client;

constexpr int32_t kEpisode = 41;

TEST(EpisodeWalkthrough, APartyOfThreePlaysAndComesBackAndTheRoomIsFreedAfterTheLast) {
  // One room on the whole server: a new one can only be made once the first is gone.
  TTestServer server(TTestServer::TSettingsMap{{"MaxWaitRooms", "1"}});
  server.Start();
  TWorldClient players[3];
  const char* names[] = {"aki", "ben", "cho"};
  int32_t gate = 0;
  for (int i = 0; i < 3; ++i) {
    players[i].Join(server.Port("Login"), names[i]);
    players[i].EnterSchool();
    gate = FindEpisodeGate(players[i].LoadField());
    ASSERT_NE(gate, 0);
  }
  TRoomClient owner(players[0]), second(players[1]), third(players[2]);
  EXPECT_EQ(owner.EnterLobby(gate), std::vector<int32_t>{kEpisode});
  uint16_t room = owner.MakeRoom("ghost hunt", kEpisode, 1);
  second.EnterLobby(gate);
  third.EnterLobby(gate);
  auto shown = second.Rooms();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ID, room);
  EXPECT_EQ(shown[0].Title, "ghost hunt");
  second.JoinRoom(room);
  third.JoinRoom(room);
  second.Ready(true);
  third.Ready(true);

  owner.Start();
  TRoomClient* rooms[] = {&owner, &second, &third};
  for (TRoomClient* r : rooms) {
    TGotoSvr to = r->AwaitGotoSvr();
    EXPECT_EQ(to.Port, server.Port("Attraction"));
    EXPECT_EQ(to.Address, 0x0100007Fu);
    auto frames = r->EnterEpisode(to);
    bool told = false;
    for (const TFrame& f : frames) told |= f.ID == idTMsgGameEpisodeInfoNtf;
    EXPECT_TRUE(told);
  }

  // One member drops out; the others go on and then go home.
  players[2].Attraction.Close();
  auto left = players[0].Attraction.ReceiveUntil(idTMsgGameEpisodeCharLeaveNtf);
  ASSERT_TRUE(left);
  EXPECT_EQ(BodyReader(*left).ReadInt32(), players[2].CharaID());
  second.ReturnToSchool();
  owner.ReturnToSchool();

  // The last one gone, the room and its episode go at the next frame: a new room may be made.
  TRoomClient again(players[1]);
  again.EnterLobby(gate);
  uint16_t made = 0;
  for (int attempt = 0; attempt < 50 && !made; ++attempt) {
    players[1].School.Send(TMsgLobbyReserveMakeRoomReq());
    auto answer = players[1].School.ReceiveUntil(idTMsgLobbyReserveMakeRoomAns);
    ASSERT_TRUE(answer);
    made = ReadReserveMakeRoomAns(*answer).RoomID;
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(made, 0);
  EXPECT_NE(made, room);
}

}  // namespace
