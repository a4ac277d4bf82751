// Chat commands through the real binary and our client over loopback sockets: a command file
// that opens the reload to every player, and a reload while one player is inside an NPC shop,
// another walks the same field and a third waits in a wait room of the town's episode gate. The commands' rules are tested in one process
// (commands/command_set_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>

#include "client/room_client.h"
#include "client/world_client.h"
#include "data/items/item_code.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/frame_lists.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace {

using namespace client;

std::vector<std::string> Texts(const std::vector<TFrame>& frames) {
  std::vector<std::string> texts;
  for (const TFrame& f : OfID(frames, idTMsgGameChatNtf)) texts.push_back(ReadChatNtf(f).Text);
  return texts;
}

TEST(CommandWalkthrough, ReloadWhileOnePlayerShopsAnotherWalksAndAThirdWaitsInARoom) {
  TTestServer server;
  std::filesystem::create_directories(server.Root() / "save");
  WriteFile(server.Root() / "save" / "Cmd.txt", "reload=0\r\n");
  server.Start();
  TWorldClient shopper, walker, waiter;
  shopper.Join(server.Port("Login"), "alice");
  walker.Join(server.Port("Login"), "bob");
  waiter.Join(server.Port("Login"), "carol");
  shopper.EnterAndLoad();
  walker.EnterAndLoad();
  waiter.EnterSchool();
  int32_t gate = FindEpisodeGate(waiter.LoadField());
  ASSERT_NE(gate, 0);
  TRoomClient room(waiter);
  room.EnterLobby(gate);
  room.MakeRoom("before the reload", 41, 1);

  shopper.School.Send(TMsgGameChatReq("/taff 1000"));
  shopper.School.Send(TMsgGameNpcTalkReq(102));
  auto menu = shopper.School.ReceiveUntil(idTMsgGameNpcDialogExResponseNtf);
  ASSERT_TRUE(menu);
  shopper.School.Send(TMsgGameNpcDialogSelectReq(ReadNpcDialog(*menu).DialogID, 1));
  ASSERT_TRUE(shopper.School.ReceiveUntil(idTMsgGameNpcDialogSaleListNtf));
  shopper.SyncSchool();
  walker.SyncSchool();

  walker.School.Send(TMsgGameChatReq("/reload"));
  std::vector<TFrame> answered = walker.SyncSchool();
  EXPECT_EQ(Texts(answered),
            (std::vector<std::string>{"フィールドスクリプトを再読み込みしました.", "読み込みに失敗したファイル: 0"}));
  for (const std::vector<TFrame>& seen : {answered, shopper.SyncSchool()}) {
    std::vector<uint16_t> ids = IDs(seen);
    auto deleted = std::count(ids.begin(), ids.end(), idTMsgGameNpcDeleteNtf);
    EXPECT_GT(deleted, 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), idTMsgGameNpcCreateNtf), deleted);
    // The old NPCs go before the new ones come.
    auto lastDelete = std::find(ids.rbegin(), ids.rend(), idTMsgGameNpcDeleteNtf).base();
    EXPECT_EQ(std::find(ids.begin(), lastDelete, idTMsgGameNpcCreateNtf), lastDelete);
  }

  // The rebuilt shop serves the next purchase; both players play on.
  shopper.School.Send(TMsgGameNpcBuyReq({{MakeItemCode(icConsumable, 10002), 1}}));
  auto bought = shopper.School.ReceiveUntil(idTMsgGameNpcBuyAns);
  ASSERT_TRUE(bought);
  EXPECT_EQ(ReadNpcBuyAns(*bought).Lines[0].Code, MakeItemCode(icConsumable, 10002));
  EXPECT_GT(ReadNpcBuyAns(*bought).Total, 0);
  walker.School.Send(TMsgGameChatReq("まだ歩いてる"));
  auto heard = shopper.School.ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(heard);
  EXPECT_EQ(ReadChatNtf(*heard).Text, "まだ歩いてる");

  // The room outlived the reload: its player marks itself ready, goes back to the lobby, which
  // still lists the room's place as free again, and out to the town.
  room.Ready(true);
  room.LeaveRoom();
  EXPECT_TRUE(room.Rooms().empty()) << "the room went with its last member";
  room.LeaveLobby();
  waiter.School.Send(TMsgGameChatReq("町に戻った"));
  auto back = walker.School.ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(back);
  EXPECT_EQ(ReadChatNtf(*back).Text, "町に戻った");
}

}  // namespace
