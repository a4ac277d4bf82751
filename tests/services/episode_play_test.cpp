// One player through the real binary and our client over loopback: from the town's gate into a
// room of episode 41, over to the attraction service with the key, the library loaded, the
// librarian's dialogs answered until the hunt begins, and back to the school service.
#include <gtest/gtest.h>

#include "client/room_client.h"
#include "client/world_client.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/npc_requests.h"
#include "support/frame_lists.h"
#include "support/test_server.h"

namespace {

using namespace client;

TEST(EpisodePlay, APlayerGoesFromTheGateIntoTheLibraryHuntAndBack) {
  TTestServer server;
  server.Start();
  TWorldClient player;
  player.Join(server.Port("Login"), "eri");
  player.EnterSchool();
  int32_t gate = FindEpisodeGate(player.LoadField());
  ASSERT_NE(gate, 0);
  TRoomClient room(player);
  room.EnterLobby(gate);
  room.MakeRoom("library", 41, 1);
  room.Start();
  TGotoSvr to = room.AwaitGotoSvr();
  ASSERT_EQ(to.Port, server.Port("Attraction"));

  player.EnterAttraction(to.Port);
  player.School.Close();
  player.LoadEpisodeField();
  TNpcDialogView greeting = ReadNpcDialog(player.AwaitAttraction(idTMsgGameNpcDialogExResponseNtf, "the greeting").back());
  EXPECT_EQ(greeting.DialogID, 1);
  player.Attraction.Send(TMsgGameNpcDialogSelectReq(1, 1));
  EXPECT_EQ(ReadNpcDialog(player.AwaitAttraction(idTMsgGameNpcDialogExResponseNtf, "the second dialog").back()).DialogID, 2);
  player.Attraction.Send(TMsgGameNpcDialogSelectReq(2, 1));
  player.AwaitAttraction(idTMsgGameMonSpawnNtf, "the first ghost");

  TGotoSvr back = player.LeaveAttraction();
  EXPECT_EQ(back.Port, server.Port("School"));
  player.EnterSchool();
  player.Attraction.Close();
  player.LoadField();
}

}  // namespace
