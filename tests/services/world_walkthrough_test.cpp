// The way from the login service into the world through the real binary and our client over
// loopback sockets: the services' ports and advertised addresses, the session key handed from
// one service to the next, a closed socket taking its character out of the world, and a second
// login throwing a player out. The handlers' answers are tested in one process (login, school
// and community service tests).
#include <gtest/gtest.h>

#include "client/login_client.h"
#include "client/world_client.h"
#include "protocol/messages/world_requests.h"
#include "support/server_players.h"
#include "support/test_server.h"

namespace {

using namespace client;

TEST(WorldWalkthrough, PlayersJoinEnterMeetTalkAndLeaveOverSockets) {
  TTestServer server;
  server.Start();
  TWorldClient alice, bob;
  alice.Join(server.Port("Login"), "alice");
  bob.Join(server.Port("Login"), "bob");
  EXPECT_EQ(alice.SchoolPort(), server.Port("School"));
  EXPECT_EQ(alice.CommPort(), server.Port("Comm"));
  alice.EnterAndLoad();
  bob.EnterAndLoad();
  EXPECT_EQ(alice.Position(), (TMapPoint{124, 165}));

  auto appeared = alice.School.ReceiveUntil(idTMsgGameOtherCharInfoNtf);
  ASSERT_TRUE(appeared);
  EXPECT_EQ(ReadLeadingCharaID(*appeared), bob.CharaID());

  bob.School.Send(TMsgGameChatReq("こんにちは"));
  auto heard = alice.School.ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(heard);
  EXPECT_EQ(ReadChatNtf(*heard).Text, "こんにちは");

  TPacketReader joined = BodyReader(alice.EnterComm());
  EXPECT_EQ(joined.ReadInt32(), 1);
  alice.Comm.Send(TMsgCommEchoReq());
  EXPECT_TRUE(alice.Comm.ReceiveUntil(idTMsgCommEchoNtf));

  bob.School.Close();
  auto left = alice.School.ReceiveUntil(idTMsgGameOtherCharDisappearNtf);
  ASSERT_TRUE(left);
  EXPECT_EQ(ReadLeadingCharaID(*left), bob.CharaID());
}

using KickOutOverSockets = ServerPlayers;

TEST_F(KickOutOverSockets, ASecondLoginThrowsThePlayerOutAndLogsInAtOnce) {
  auto alice = InTown("alice");
  auto bob = InTown("bob");
  TLoginClient second;
  second.Connect("127.0.0.1", Server().Port("Login"));
  second.CheckVersion();
  ASSERT_EQ(second.Authenticate("alice", "pwalice").Result, 10005);
  EXPECT_EQ(second.KickOut(), 1);
  // No waiting for the old connection's end: the answer above already freed the account.
  EXPECT_EQ(second.Authenticate("alice", "pwalice").Result, 1);

  auto notice = alice->School.ReceiveUntil(idTMsgLoginKickOutNtf);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Body, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_TRUE(alice->School.WaitClosed());
  auto left = bob->School.ReceiveUntil(idTMsgGameOtherCharDisappearNtf);
  ASSERT_TRUE(left);
  EXPECT_EQ(ReadLeadingCharaID(*left), alice->CharaID());
}

}  // namespace
