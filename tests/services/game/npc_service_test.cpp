// NPCs on the wire, driven through the school service on the sample world: NPCs appear with the
// field, a dialog graph walked to an item and a variable, the shop, the special phone, the two
// script hooks, and a script that jumps to itself.
#include <gtest/gtest.h>

#include <mutex>

#include "data/items/item_code.h"
#include "places/game_world.h"
#include "protocol/messages/npc_requests.h"
#include "services/game/world_players.h"
#include "support/in_process_places.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using namespace client;

// A fixture on WorldPlayers that reads or changes a character under the world lock, sends one
// request and syncs, and collects chat texts.
class NpcService : public WorldPlayers {
 protected:
  // The character of a player, read under the global lock.
  template <class F>
  auto WithChara(const client::TInProcessPlayer& player, F&& read) {
    // The whole callback runs under the world lock. The character lookup is dereferenced
    // unchecked, so the player must already have a character. The same helper is also used for
    // writes.
    std::lock_guard lock(World().Lock());
    return read(*World().World().Charas().TryGetByCharaID(player.CharaID()));
  }
  std::vector<TFrame> Request(client::TInProcessPlayer& player, const TKelPacket& request) {
    // Sync gathers every frame the request caused, so one call returns the request's full outcome.
    player.School->Send(request);
    return Sync(player);
  }
  static std::vector<std::string> RedTexts(const std::vector<TFrame>& frames) {
    std::vector<std::string> texts;
    // Only the text of each chat notice is kept, in order.
    for (const TFrame& f : OfID(frames, idTMsgGameChatNtf)) texts.push_back(ReadChatNtf(f).Text);
    return texts;
  }
};

TEST_F(NpcService, HooksGiveStartingItemsAndGreetAtEntry) {
  auto a = Joined("aoi");
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Variables.GetValue("入学") != nullptr; }), true);
  // 4 items are listed by the time the player has joined, before entering the school.
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.BeItemList.Count(); }), 4) << "onmakechar's clothes and weapon";
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Weapon ? c.Weapon->GetWeaponType() : 0; }), 1)
      << "a Kiriyama boy holds the practice sword";
  // The consumable of type 10001 is held 5 times from the start.
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.CoItemList[c.CoItemList.IndexOfItemType(10001)].Count; }), 5);
  a->EnterSchool();
  std::vector<std::string> red = RedTexts(Sync(*a));
  ASSERT_FALSE(red.empty());
  // The first chat line on entering the school is the greeting, with the character's name in
  // front.
  EXPECT_EQ(red.front(), "aoiさん、霧山町へようこそ！");
}

TEST_F(NpcService, NpcsAppearWhenTheFieldIsLoaded) {
  auto a = Joined("ren");
  a->EnterSchool();
  std::vector<TFrame> loaded = a->LoadField();
  std::vector<TFrame> created = OfID(loaded, idTMsgGameNpcCreateNtf);
  // At least 7 NPCs are created. The first is NPC 101 with shell 1011 at 126, 163.
  ASSERT_GE(created.size(), 7u);
  TNpcCreateView guide = ReadNpcCreate(created[0]);
  EXPECT_EQ(guide.NpcID, 101);
  EXPECT_EQ(guide.ShellID, 1011);
  EXPECT_EQ(guide.X, 126);
  EXPECT_EQ(guide.Y, 163);
}

TEST_F(NpcService, DialogGraphLeadsToAnItemAndAVariable) {
  auto a = InTown("mio");
  std::vector<TFrame> talk = Request(*a, TMsgGameNpcTalkReq(101));
  // at(0) throws when no dialog came, failing the test instead of reading past the end.
  TNpcDialogView hello = ReadNpcDialog(OfID(talk, idTMsgGameNpcDialogExResponseNtf).at(0));
  EXPECT_EQ(hello.NpcID, 101);
  ASSERT_EQ(hello.Selections.size(), 3u);
  // Choosing the second answer runs the script that jumps on to the errand's dialog.
  std::vector<TFrame> errand = Request(*a, TMsgGameNpcDialogSelectReq(hello.DialogID, 2));
  TNpcDialogView offer = ReadNpcDialog(OfID(errand, idTMsgGameNpcDialogExResponseNtf).at(0));
  EXPECT_NE(offer.DialogID, hello.DialogID);
  // An answer to a dialog not shown now is refused.
  Request(*a, TMsgGameNpcDialogSelectReq(hello.DialogID, 1));
  // The refused answer runs nothing, so the variable is still unset.
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Variables.GetValue("小野寺の用事") == nullptr; }), true);

  std::vector<TFrame> accepted = Request(*a, TMsgGameNpcDialogSelectReq(offer.DialogID, 1));
  // Accepting the errand sends two item-exchange notices and one action end. It sets the variable
  // to 1 and gives an item of type 19003.
  EXPECT_EQ(OfID(accepted, idTMsgGameNpcItemExchangeNtf).size(), 2u);
  EXPECT_EQ(OfID(accepted, idTMsgGameNpcActionEndNtf).size(), 1u);
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Variables.GetValue("小野寺の用事")->IntValue(); }), 1);
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.CoItemList.IndexOfItemType(19003) >= 0; }), true);

  // The variable now leads the same answer to the thank-you message.
  talk = Request(*a, TMsgGameNpcTalkReq(101));
  Request(*a, TMsgGameNpcDialogSelectReq(ReadNpcDialog(OfID(talk, idTMsgGameNpcDialogExResponseNtf).at(0)).DialogID, 2));
  // The count is still 1: the second run of answer 2 leads elsewhere and gives no second item.
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.CoItemList[c.CoItemList.IndexOfItemType(19003)].Count; }), 1);
}

TEST_F(NpcService, ShopBuysAndSellsWithTheMoneyChecked) {
  auto a = InTown("sora");
  // The money is set to 1000 through WithChara; the value the lambda returns is ignored.
  WithChara(*a, [](TChara& c) { return c.Taff = 1000; });
  // Buying without an open shop is ignored.
  std::vector<TNpcItemLine> lines{{MakeItemCode(icConsumable, 10002), 3}, {MakeItemCode(icEquipment, 110001), 1},
                                  {MakeItemCode(icConsumable, 10005), 1}};
  EXPECT_TRUE(OfID(Request(*a, TMsgGameNpcBuyReq(lines)), idTMsgGameNpcBuyAns).empty());

  TNpcSaleListView sale = OpenShop(*a, 102);
  EXPECT_EQ(sale.NpcID, 102);
  // The shop of NPC 102 lists 7 lines.
  EXPECT_EQ(sale.Lines.size(), 7u);

  TNpcTradeView bought = ReadNpcBuyAns(OfID(Request(*a, TMsgGameNpcBuyReq(lines)), idTMsgGameNpcBuyAns).at(0));
  // Three of the first item cost 180 and the sword 800, so 980 in all. The third line is not sold
  // and costs nothing.
  EXPECT_EQ(bought.Total, 180 + 800);
  EXPECT_EQ(bought.Lines[2].Code, 0u) << "not sold at this shop";
  // For a bought equipment line, the answer carries the new item's ID, which the sale below uses
  // to name the sword.
  int64_t swordID = bought.Lines[1].Value;
  // 1000 − 980 leaves 20.
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Taff; }), 20);

  std::vector<TFrame> price = Request(*a, TMsgGameNpcSellPriceReq(MakeItemCode(icConsumable, 10002)));
  EXPECT_EQ(OfID(price, idTMsgGameNpcSellPriceAns).size(), 1u);
  TNpcTradeView sold = ReadNpcSellAns(OfID(Request(*a, TMsgGameNpcSellReq({{MakeItemCode(icConsumable, 10002), 2},
                                                                             {MakeItemCode(icEquipment, 110001), swordID}})),
                                           idTMsgGameNpcSellAns).at(0));
  EXPECT_EQ(sold.Lines.size(), 2u);
  // Two of the first item at 30 each and the sword at 50 give 110, so the money goes from 20 to
  // 130.
  EXPECT_EQ(sold.Total, 2 * 30 + 50);
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Taff; }), 20 + 110);
}

// Two phone numbers each open a dialog with their own NPC, 9001 and 9002. A third is answered with
// 0 and one chat line.
TEST_F(NpcService, SpecialPhoneReachesItsTwoNpcs) {
  auto a = InTown("nao");
  std::vector<TFrame> call = Request(*a, TMsgGameSpecialPhoneCallReq(7002222));
  EXPECT_EQ(BodyReader(OfID(call, idTMsgGameSpecialPhoneCallAns).at(0)).ReadInt32(), 1);
  EXPECT_EQ(ReadNpcDialog(OfID(call, idTMsgGameNpcDialogExResponseNtf).at(0)).NpcID, 9001);
  call = Request(*a, TMsgGameSpecialPhoneCallReq(7002727));
  EXPECT_EQ(ReadNpcDialog(OfID(call, idTMsgGameNpcDialogExResponseNtf).at(0)).NpcID, 9002);
  call = Request(*a, TMsgGameSpecialPhoneCallReq(7001111));
  EXPECT_EQ(BodyReader(OfID(call, idTMsgGameSpecialPhoneCallAns).at(0)).ReadInt32(), 0);
  EXPECT_EQ(RedTexts(call), std::vector<std::string>{"おかけになった電話番号は現在使われておりません"});
}

TEST_F(NpcService, SelfJumpingScriptEndsWithTheGuardLine) {
  // The extra score file is added before the player is made. It defines NPC 199, whose script
  // raises n and jumps back to its own label.
  RootFiles.push_back({"score/SF_KIRIYAMA/zz_loop.xml",
                       "<score><npc id='199' shell='1' x='1' y='1' dir='0' init='loop'>"
                       "<script name='loop'><inc varname='n'/><jump label='loop'/></script></npc></score>"});
  auto a = InTown("kai");
  // n is created at 0 so the script's increments can be counted afterwards.
  WithChara(*a, [](TChara& c) { return &c.Variables.Add("n", int64_t(0)); });
  std::vector<TFrame> talk = Request(*a, TMsgGameNpcTalkReq(199));
  // The talk ends with one chat line instead of running on without end.
  EXPECT_EQ(RedTexts(talk), std::vector<std::string>{"無限ループの疑いがあるため、処理を中断しました."});
  // A value above 1000 shows the loop ran many times before it was stopped.
  EXPECT_GT(WithChara(*a, [](TChara& c) { return c.Variables.GetValue("n")->IntValue(); }), 1000);
  // The server goes on.
  EXPECT_EQ(OfID(Request(*a, TMsgGameNpcTalkReq(113)), idTMsgGameChatNtf).size(), 1u);
}

}  // namespace
