// The way of a party from the town into an episode through the real binary and our client over
// loopback sockets: the town's gate, a wait room made and joined, the start that sends every
// member to the attraction service. The lobby handlers' answers are tested in one process.
#include <gtest/gtest.h>

#include "client/room_client.h"
#include "client/world_client.h"
#include "support/test_server.h"

namespace {

using namespace client;

constexpr int32_t kEpisode = 41;

TEST(EpisodeWalkthrough, APartyOfThreeFormsARoomAndIsSentToTheAttractionService) {
  TTestServer server;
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
  for (TWorldClient& p : players) {
    TGotoSvrView to = TRoomClient(p).AwaitGotoSvr();
    EXPECT_EQ(to.Port, server.Port("Attraction"));
    EXPECT_EQ(to.Address, 0x0100007Fu);
  }
}

}  // namespace
