// NPCs through the real binary and our client over loopback sockets: the special phone and a
// shop on the sample world, and a script that jumps to itself ending with the guard's line while
// the server goes on answering. The handlers' rules are tested in one process
// (services/game/npc_service_test.cpp).
#include <gtest/gtest.h>

#include <fstream>

#include "client/world_client.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/test_server.h"

namespace {

using namespace client;

TEST(NpcWalkthrough, PhoneShopAndAnEndlessScriptOverSockets) {
  TTestServer server;
  std::ofstream(server.Root() / "score" / "SF_KIRIYAMA" / "zz_loop.xml")
      << "<score><npc id='199' shell='1' x='1' y='1' dir='0' init='loop'>"
         "<script name='loop'><set varname='n' value='1'/><jump label='loop'/></script></npc></score>";
  server.Start();
  TWorldClient alice, bob;
  alice.Join(server.Port("Login"), "alice");
  bob.Join(server.Port("Login"), "bob");
  alice.EnterAndLoad();
  bob.EnterAndLoad();

  alice.School.Send(TMsgGameSpecialPhoneCallReq(7002727));
  auto menu = alice.School.ReceiveUntil(idTMsgGameNpcDialogExResponseNtf);
  ASSERT_TRUE(menu);
  TNpcDialogView shop = ReadNpcDialog(*menu);
  EXPECT_EQ(shop.NpcID, 9002);
  alice.School.Send(TMsgGameNpcDialogSelectReq(shop.DialogID, 1));
  ASSERT_TRUE(alice.School.ReceiveUntil(idTMsgGameNpcDialogSaleListNtf));
  // A new character has no money: the line is refused and nothing is paid.
  alice.School.Send(TMsgGameNpcBuyReq({{(3u << 24) | 10001u, 1}}));
  auto bought = alice.School.ReceiveUntil(idTMsgGameNpcBuyAns);
  ASSERT_TRUE(bought);
  EXPECT_EQ(ReadNpcBuyAns(*bought).Total, 0);

  alice.School.Send(TMsgGameNpcTalkReq(199));
  auto guard = alice.School.ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(guard);
  EXPECT_EQ(ReadChatNtf(*guard).Text, "無限ループの疑いがあるため、処理を中断しました.");
  bob.School.Send(TMsgGameChatReq("まだ動いてる?"));
  auto heard = alice.School.ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(heard);
  EXPECT_EQ(ReadChatNtf(*heard).Text, "まだ動いてる?");
}

}  // namespace
