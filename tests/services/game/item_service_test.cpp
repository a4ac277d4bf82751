// The item handlers of the school service driven in one process: the hair dresser, quick slots,
// discarding, lockers, vending machines, crystals, reinforce stones, star items and the item
// shop. Each refused request must leave the character exactly as it was.
#include <gtest/gtest.h>

#include "data/items/item_code.h"
#include "protocol/messages/item_requests.h"
#include "protocol/packet_reader.h"
#include "services/game/item_players.h"
#include "support/expected_bytes.h"
#include "world/field/field.h"
#include "world/field/field_object.h"

namespace {

using namespace client;
using ItemService = ItemPlayers;

// Consumable and enhancement codes carry the item type, and the count travels as the request's
// value.
constexpr uint32_t Co(int32_t type) { return MakeItemCode(icConsumable, type); }
constexpr uint32_t En(int32_t type) { return MakeItemCode(icEnhancement, type); }
// Equipment codes use type 0; the piece itself is named by its ID in the request's value.
constexpr uint32_t Be() { return MakeItemCode(icEquipment, 0); }

// Each case gives the starting money, the style asked for, the expected error code (0 for success)
// and the money expected afterwards; a success costs 100, as 250 falling to 150 shows.
TEST_F(ItemService, HairChangesOnlyToListedStylesForTheFullPrice) {
  struct Case {
    int64_t taff;
    int32_t hair;
    int16_t ec;
    int64_t taffAfter;
    const char* what;
  } cases[] = {
      {100, 1603, 0, 0, "exactly the price leaves 0"},
      {250, 5, 0, 150, "a plain style"},
      {99, 101, 10067, 99, "short of money"},
      {500, 1001, 10067, 500, "style 10xx is not offered"},
      {500, 6, 10067, 500, "style 6 is not offered"},
      {500, -1, 10067, 500, "a negative style"},
  };
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  // All cases run on one character in order, so the hair is read again each time and the money is
  // set before each request.
  for (const Case& k : cases) {
    int32_t before = c.Hair;
    c.Taff = k.taff;
    a->School->Send(TMsgGameChangeHairReq(k.hair));
    std::vector<TFrame> answers = OfID(Sync(*a), idTMsgGameChangeHairAns);
    ASSERT_EQ(answers.size(), 1u) << k.what;
    EXPECT_EQ(c.Taff, k.taffAfter) << k.what;
    EXPECT_EQ(c.Hair, k.ec == 0 ? k.hair : before) << k.what;
    THairAnswer ans = ReadChangeHairAns(answers[0]);
    EXPECT_EQ(ans.EC, k.ec) << k.what;
    EXPECT_EQ(ans.Hair, c.Hair) << k.what << ": a refusal shows the hair unchanged";
    // A refused answer reports a price of 0, not the price that would have been charged.
    EXPECT_EQ(ans.Price, k.ec == 0 ? 100 : 0) << k.what;
  }
}

TEST_F(ItemService, HairDresserLockerAndMachineOpenTheirScreensBeforeTheAnswer) {
  auto a = InTown("alice");
  int32_t dresser = Place(*a, std::make_unique<THairDresser>());
  int32_t locker = Place(*a, std::make_unique<TLocker>());
  // Drains whatever placing the objects may have sent, so the exact frame lists below hold only
  // the use answers.
  Sync(*a);
  a->School->Send(TMsgObjectUseReq(dresser));
  std::vector<TFrame> frames = Sync(*a);
  // The shop screen notice must come before the use answer.
  ASSERT_EQ(IDs(frames), (std::vector<uint16_t>{idTMsgGameEnterHairShopNtf, idTMsgObjectUseAns}));
  EXPECT_EQ(BodyReader(frames[0]).ReadWord(), 51);
  a->School->Send(TMsgObjectUseReq(locker));
  frames = Sync(*a);
  ASSERT_EQ(IDs(frames), (std::vector<uint16_t>{idTMsgLockerEnterNtf, idTMsgObjectUseAns}));
  TPacketReader r = BodyReader(frames[0]);
  EXPECT_EQ(r.ReadWord(), 5);
  EXPECT_EQ(r.ReadInt32(), 1);
  // A year from now as a file time: well after 2020 (132223104000000000).
  EXPECT_GT(r.ReadInt64(), 132223104000000000);
}

TEST_F(ItemService, QuickSlotsHoldEachItemOnce) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  // 256 + 3 has 3 in its low byte, so this sets slot 3.
  a->School->Send(TMsgGameQuickSlotSetReq(256 + 3, 3, 10001));
  Sync(*a);
  EXPECT_EQ(c.QuickSlots[3].Kind, 3) << "only the low byte names the slot";
  EXPECT_EQ(c.QuickSlots[3].CoItemType, 10001);

  // Slot 10 and kind 1 are both refused; slot 3 must still hold 10001.
  a->School->Send(TMsgGameQuickSlotSetReq(10, 3, 10002));
  a->School->Send(TMsgGameQuickSlotSetReq(3, 1, 10002));
  Sync(*a);
  EXPECT_EQ(c.QuickSlots[3].CoItemType, 10001) << "slot 10 and kind 1 change nothing";

  // Item 5 is put in slot 1 and then in slot 4, so it must leave slot 1.
  a->School->Send(TMsgGameQuickSlotSetReq(1, 3, 5));
  a->School->Send(TMsgGameQuickSlotSetReq(4, 3, 5));
  Sync(*a);
  EXPECT_EQ(c.QuickSlots[1].Kind, 0) << "the item left the slot that held it";
  EXPECT_EQ(c.QuickSlots[4].Kind, 3);
  EXPECT_EQ(c.QuickSlots[4].CoItemType, 5);

  // Setting the item into the slot that already holds it empties that slot: Kind goes to 0 while
  // the stored type is left as it was.
  a->School->Send(TMsgGameQuickSlotSetReq(4, 3, 5));
  Sync(*a);
  EXPECT_EQ(c.QuickSlots[4].Kind, 0) << "set again into the same slot";
  EXPECT_EQ(c.QuickSlots[4].CoItemType, 5);
}

TEST_F(ItemService, DiscardTakesOnlyWhatIsHeldAndNeverAWornPiece) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int64_t sword;
  {
    // The server's handlers run in this process, so the character is changed only under the world
    // lock.
    auto held = Held();
    c.CoItemList.IncItem(10001, 4);
    // Add returns the new entry's index; the piece's ID is read from that entry.
    sword = c.BeItemList[c.BeItemList.Add(110001)].ID;
    c.EquipBeItem(sword);
  }
  // Alice holds 4: a negative count, zero, one more than held and 2^32, which does not fit in 32
  // bits, must all be refused.
  for (int64_t count : {int64_t(-3), int64_t(0), int64_t(5), int64_t(1) << 32}) a->School->Send(TMsgGameDiscardItemReq(Co(10001), count));
  // The worn sword and an ID she does not own must not be discarded either.
  a->School->Send(TMsgGameDiscardItemReq(Be(), sword));
  a->School->Send(TMsgGameDiscardItemReq(Be(), 999999));
  Sync(*a);
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(10001)].Count, 4);
  EXPECT_GE(c.BeItemList.IndexOfItemID(sword), 0) << "worn";

  // Discarding exactly the 4 held removes the stack's entry, and the sword can be discarded once
  // stripped.
  a->School->Send(TMsgGameDiscardItemReq(Co(10001), 4));
  a->School->Send(TMsgGameStripBeItemReq(sword));
  a->School->Send(TMsgGameDiscardItemReq(Be(), sword));
  Sync(*a);
  EXPECT_EQ(c.CoItemList.IndexOfItemType(10001), -1);
  EXPECT_EQ(c.BeItemList.IndexOfItemID(sword), -1);
}

TEST_F(ItemService, LockerMovesAreCheckedAndAnsweredWithTheirCodes) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int64_t worn, spare;
  {
    auto held = Held();
    c.CoItemList.IncItem(10001, 10);
    c.EnItemList.IncItem(1, 2);
    worn = c.BeItemList[c.BeItemList.Add(110001)].ID;
    spare = c.BeItemList[c.BeItemList.Add(120001)].ID;
    c.EquipBeItem(worn);
    c.Lockers[1].CoItemList.IncItem(10002, 4);
  }
  // Direction 2 moves from the bag into the locker and 1 moves back out. The cases run in order on
  // one character, so the successful moves at the end build on each other.
  struct Case {
    int32_t index;
    uint8_t direction;
    uint32_t code;
    int64_t value;
    int answerRC;  // -1 when nothing is answered
    const char* what;
  } cases[] = {
      {6, 2, Co(10001), 1, -1, "locker 6 does not exist"},
      {-1, 2, Co(10001), 1, -1, "a negative locker"},
      {0, 3, Co(10001), 1, -1, "no direction 3"},
      {1, 1, Co(10002), 5, 10196, "5 out of a locker that holds 4"},
      {0, 2, Co(10001), 0, 10196, "a zero count"},
      {0, 2, Co(10001), -5, 10196, "a negative count"},
      {0, 2, Co(10001), 11, 10196, "more than held"},
      {0, 2, Be(), worn, 10196, "a worn piece"},
      {0, 2, Be(), 424242, 10196, "someone else's ID"},
      {0, 2, Co(10001), 6, 1, "six onigiri in"},
      {0, 2, En(1), 2, 1, "both crystals in"},
      {0, 2, Be(), spare, 1, "the spare bat in"},
      {1, 1, Co(10002), 4, 1, "all four sandwiches out"},
      {0, 1, Co(10001), 2, 1, "two back out"},
  };
  // Taken after setup, so the snapshot already includes the locker's four sandwiches.
  THoldings before = HoldingsOf(*a);
  for (const Case& k : cases) {
    a->School->Send(TMsgLockerMoveItemReq(k.index, k.direction, k.code, k.value));
    std::vector<TFrame> answers = OfID(Sync(*a), idTMsgLockerMoveItemCompleteNtf);
    ASSERT_EQ(answers.size(), k.answerRC < 0 ? 0u : 1u) << k.what;
    if (k.answerRC >= 0) {
      EXPECT_EQ(ReadLockerMoveAns(answers[0]).RC, k.answerRC) << k.what;
    }
  }
  EXPECT_EQ(HoldingsOf(*a), before) << "moves between bag and locker create and destroy nothing";
  // 10 onigiri, 6 into locker 0, 2 back out: 6 in the bag and 4 left in the locker.
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(10001)].Count, 6);

  a->School->Send(TMsgLockerOpenReq(0));
  std::vector<TFrame> frames = Sync(*a);
  // The open answer comes first, then the list of what locker 0 holds.
  ASSERT_EQ(IDs(frames), (std::vector<uint16_t>{idTMsgLockerOpenAns, idTMsgLockerItemListNtf}));
  TLockerContents contents = ReadLockerItemList(frames[1]);
  // Locker 0 ends with the spare bat, the 4 onigiri left after two came back and both crystals.
  EXPECT_EQ(contents.BeItemIDs, std::vector<int64_t>{spare});
  EXPECT_EQ(contents.CoItems, (std::vector<std::pair<int32_t, int32_t>>{{10001, 4}}));
  EXPECT_EQ(contents.EnItems, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
}

TEST_F(ItemService, AFullLockerRefusesANewTypeButTakesMoreOfAHeldOne) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  {
    auto held = Held();
    // The kCapacity - 1 pieces and the onigiri stack added below make kCapacity entries, so a new
    // type is refused while more onigiri can still join their stack.
    for (int i = 0; i < TLockerInventory::kCapacity - 1; ++i) {
      // Each piece is built straight from table row 110001, with distinct IDs from 9000 up.
      auto item = std::make_unique<TBeItem>(*c.BeItemList.Tables().BeItems.Find(110001), 9000 + i);
      c.Lockers[2].Add(item);
    }
    c.Lockers[2].CoItemList.IncItem(10001, 1);
    c.CoItemList.IncItem(10001, 3);
    c.CoItemList.IncItem(10002, 3);
  }
  a->School->Send(TMsgLockerMoveItemReq(2, 2, Co(10002), 1));
  a->School->Send(TMsgLockerMoveItemReq(2, 2, Co(10001), 3));
  std::vector<TFrame> answers = OfID(Sync(*a), idTMsgLockerMoveItemCompleteNtf);
  ASSERT_EQ(answers.size(), 2u);
  // The sandwiches are a new type for the full locker and are refused with 10194.
  EXPECT_EQ(ReadLockerMoveAns(answers[0]).RC, 10194);
  // The three onigiri join the stack already in the locker.
  EXPECT_EQ(ReadLockerMoveAns(answers[1]).RC, 1);
}

class VendingMachine : public ItemPlayers {
 protected:
  // A machine in the town selling 3 onigiri at `price`; its object ID.
  int32_t PlaceMachine(client::TInProcessPlayer& p, int64_t price, int32_t productType = 10001) {
    // SubID 7 is what Buy names, so the test is only ever linked to the machine placed last.
    auto machine = std::make_unique<TVMachine>();
    machine->SubID = 7;
    machine->Price = price;
    // With a stock of 2, the tests see 2 on entry, 1 after a purchase and 2 again after the stock
    // runs out.
    machine->MaxTotalAmount = 2;
    // A product type of 0 leaves the machine with no products at all; each purchase gives 3 of the
    // product.
    if (productType) machine->ProductList.push_back(std::make_unique<TVMachineProduct>(TVMachineProduct{productType, 3, false}));
    return Place(p, std::move(machine));
  }
  std::vector<TFrame> Buy(client::TInProcessPlayer& p) {
    p.School->Send(client::TMsgVMachineBuyReq(7));
    return OfID(Sync(p), idTMsgVMachineBuyAns);
  }
};

TEST_F(VendingMachine, SellsOnlyToWhoStandsAtItAndRefillsWhenEmpty) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int32_t id = PlaceMachine(*a, 300);
  c.Taff = 600;
  // Buying is answered only after the machine has been used, so nothing comes back here.
  EXPECT_TRUE(Buy(*a).empty()) << "not at the machine";

  a->School->Send(TMsgObjectUseReq(id));
  std::vector<TFrame> frames = Sync(*a);
  // Entry notice, then product information, then the use answer.
  ASSERT_EQ(IDs(frames), (std::vector<uint16_t>{idTMsgVMachineEnterNtf, idTMsgVMachineProductInfoNtf, idTMsgObjectUseAns}));
  TVMachineInfo info = ReadVMachineProductInfo(frames[1]);
  EXPECT_EQ(info.TotalAmount, 2) << "filled on entry";
  EXPECT_EQ(info.Products, (std::vector<std::pair<int32_t, int64_t>>{{int32_t(Co(10001)), 3}}));

  std::vector<TFrame> bought = Buy(*a);
  ASSERT_EQ(bought.size(), 1u);
  TVMachinePurchase p = ReadVMachineBuyAns(bought[0]);
  EXPECT_EQ(p.RC, 1);
  EXPECT_EQ(p.ItemCode, Co(10001));
  EXPECT_EQ(p.Amount, 3);
  // 600 minus the price of 300.
  EXPECT_EQ(p.Taff, 300);
  EXPECT_EQ(p.TotalAmount, 1);
  p = ReadVMachineBuyAns(Buy(*a).at(0));
  EXPECT_EQ(p.Taff, 0) << "the price equal to the money leaves 0";
  EXPECT_EQ(p.TotalAmount, 2) << "refilled when empty";
  // With no money left, the third purchase is refused with 10190.
  EXPECT_EQ(ReadVMachineBuyAns(Buy(*a).at(0)).RC, 10190);
  // InTown left the bag with no onigiri, and two purchases of 3 give 6.
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(10001)].Count, 6);

  c.Taff = 1000;
  a->School->Send(TMsgVMachineLeaveReq());
  EXPECT_EQ(OfID(Sync(*a), idTMsgVMachineLeaveAns).size(), 1u);
  EXPECT_TRUE(Buy(*a).empty()) << "left the machine";
  // The purchase after leaving is neither answered nor charged, even with money to pay.
  EXPECT_EQ(c.Taff, 1000);
}

TEST_F(VendingMachine, AMachineWithNothingToGiveChargesNothing) {
  struct Case {
    int32_t productType;
    int64_t price;
    const char* what;
  } cases[] = {
      {0, 100, "no products"},
      {88888, 100, "a product the consumable table does not know"},
      {10001, -500, "a negative price"},
  };
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  for (const Case& k : cases) {
    // Each case places a new machine, and Buy names SubID 7, so the purchase goes to that new
    // machine.
    int32_t id = PlaceMachine(*a, k.price, k.productType);
    c.Taff = 1000;
    a->School->Send(TMsgObjectUseReq(id));
    Sync(*a);
    Sync(*a);
    std::vector<TFrame> refused = Buy(*a);
    ASSERT_EQ(refused.size(), 1u) << k.what;
    // The refusal has the same layout as a purchase answer: 10190 and then zeros.
    EXPECT_EQ(refused[0].Body, TExpectedBytes().I32(10190).I32(0).I32(0).U16(0).U16(0).I32(0).I64(0).I64(0).I64(0).Bytes())
        << k.what << ": the failed purchase's answer";
    EXPECT_EQ(c.Taff, 1000) << k.what;
  }
}

TEST_F(VendingMachine, AFieldChangeOrAReloadDropsTheLink) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int32_t id = PlaceMachine(*a, 100);
  c.Taff = 1000;
  a->School->Send(TMsgObjectUseReq(id));
  Sync(*a);
  {
    auto held = Held();
    // Moving the character drops the link to the machine, even when it moves into the field it is
    // already on.
    c.StartMoveToField(c.Field->ID(), 124, 165, TMoveMethod::mmWarp);  // even into the same field
  }
  a->LoadField();
  EXPECT_TRUE(Buy(*a).empty());
  a->School->Send(TMsgObjectUseReq(id));
  Sync(*a);
  {
    auto held = Held();
    // Replacing the object list removes the machine while Alice is still linked to it; the
    // purchase must then go unanswered and cost nothing.
    c.Field->FieldObjectList = TFieldObjectList();  // what a reload of the score files does first
  }
  EXPECT_TRUE(Buy(*a).empty());
  EXPECT_EQ(c.Taff, 1000);
}

TEST_F(ItemService, CrystallisingTakesTheLinesOnlyWhenTheCrystalCanBeMade) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  {
    auto held = Held();
    c.CoItemList.IncItem(10004, 3);   // price 200
    c.CoItemList.IncItem(10006, 10);  // price 40
    c.CoItemList.IncItem(10008, 10);  // price 150
  }
  // Worth 200 + 300 + 400 = 900: level 1.
  std::vector<TItemLine> lines{{Co(10004), 1}, {Co(10008), 2}, {Co(10006), 10}};
  // The false flag asks only for the level the lines would give; the same lines are crystallised
  // with true below.
  a->School->Send(TMsgGameEnchantCrystalReq(false, 0, lines));
  TPacketReader level = BodyReader(OfID(Sync(*a), idTMsgGameEnchantCrystalLevelAns).at(0));
  EXPECT_EQ(level.ReadInt32(), 1);
  level.ReadInt32();
  EXPECT_EQ(level.ReadInt32(), 1);

  THoldings before = HoldingsOf(*a);
  struct Refused {
    std::vector<TItemLine> lines;
    int32_t enchantType;
    const char* what;
  } refused[] = {
      {{{Co(10006), 6}, {Co(10006), 6}}, 0, "the same type twice, more than held together"},
      {{{Co(10006), -1}}, 0, "a negative count"},
      {{{Co(10006), 1}}, 5, "a crystal the table does not have"},
  };
  for (const Refused& k : refused) {
    a->School->Send(TMsgGameEnchantCrystalReq(true, k.enchantType, k.lines));
    // No refused case gets a crystallise answer, and none may change any holding.
    EXPECT_TRUE(OfID(Sync(*a), idTMsgGameEnchantCrystallizeAns).empty()) << k.what;
    EXPECT_EQ(HoldingsOf(*a), before) << k.what;
  }
  a->School->Send(TMsgGameEnchantCrystalReq(true, 1, lines));
  TPacketReader made = BodyReader(OfID(Sync(*a), idTMsgGameEnchantCrystallizeAns).at(0));
  EXPECT_EQ(made.ReadInt32(), 1);
  EXPECT_EQ(made.ReadWord(), 3);
  made.ReadSeek(36);
  EXPECT_EQ(uint32_t(made.ReadInt32()), En(7)) << "level 1 of enchant type 1";
  EXPECT_EQ(c.EnItemList[c.EnItemList.IndexOfItemType(7)].Count, 1);
  EXPECT_EQ(c.CoItemList.IndexOfItemType(10006), -1);
  // The crystal takes all 10 of type 10006 and 2 of type 10008, leaving 8.
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(10008)].Count, 8);
}

TEST_F(ItemService, StonesAreSetFromTheBagAndNeverLost) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int64_t sword;
  {
    auto held = Held();
    sword = c.BeItemList[c.BeItemList.Add(110001)].ID;
    // Any stones the character already holds are removed, so the counts below start from known
    // values.
    for (int32_t type : {39001, 39002})
      if (int at = c.CoItemList.IndexOfItemType(type); at >= 0) c.CoItemList.Delete(at);
    c.CoItemList.IncItem(39001, 1);
    c.EnItemList.IncItem(1, 3);
  }
  // Every request spends one En(1) crystal as its first material and names the stone as the
  // second.
  auto request = [&](uint16_t id, int slot, TItemLine stone) {
    TReinforceStoneRequest rec;
    rec.BeItem = {Be(), sword};
    rec.Materials[0] = {En(1), 1};
    rec.Materials[1] = stone;
    rec.SlotIndex = slot;
    a->School->Send(TMsgGameReinforceStoneReq(id, rec));
    return Sync(*a);
  };
  // A refusal still answers the sender alone, with the slot as it stays and, for a detach, an
  // empty returned line; an unknown slot is not answered at all.
  auto refusal = [&](uint16_t answerID, TItemLine stone) {
    TExpectedBytes body;
    // Built from live state when called, so the slots and codes match the character as the refusal
    // leaves it.
    body.I32(1).I32(c.ID).U16(2).I32(int32_t(En(1))).I64(1).I32(int32_t(stone.Code)).I64(stone.Value);
    body.I32(int32_t(Be())).I64(sword);
    // The sword has five stone slots, 0 to 4, which is why a request for slot 5 goes unanswered.
    for (int slot = 0; slot < 5; ++slot) body.I32(c.BeItemList[c.BeItemList.IndexOfItemID(sword)].ReinforceSlot.Get(slot));
    if (answerID == idTMsgGameReinforceBeItemDetachStoneAns) body.Fill(0, 12);
    return TFrame{answerID, body.Fill(0xCC, 4).Bytes()};
  };
  auto sameFrames = [](const std::vector<TFrame>& got, const TFrame& expected) {
    return got.size() == 1 && got[0].ID == expected.ID && got[0].Body == expected.Body;
  };
  Sync(*a);
  THoldings before = HoldingsOf(*a);
  // The arguments may be evaluated in either order; that does not matter here because a refused
  // request changes nothing that refusal reads.
  EXPECT_TRUE(sameFrames(request(idTMsgGameReinforceBeItemAttachStoneReq, 0, {Co(39002), 1}),
                         refusal(idTMsgGameReinforceBeItemAttachStoneAns, {Co(39002), 1})))
      << "a stone not held";
  EXPECT_TRUE(sameFrames(request(idTMsgGameReinforceBeItemAttachStoneReq, 0, {Co(39001), 0}),
                         refusal(idTMsgGameReinforceBeItemAttachStoneAns, {Co(39001), 0})))
      << "no stone given";
  EXPECT_TRUE(request(idTMsgGameReinforceBeItemAttachStoneReq, 5, {Co(39001), 1}).empty()) << "slot 5";
  EXPECT_TRUE(sameFrames(request(idTMsgGameReinforceBeItemDetachStoneReq, 0, {}),
                         refusal(idTMsgGameReinforceBeItemDetachStoneAns, {})))
      << "nothing to take out";
  // None of the refusals spends a crystal or a stone.
  EXPECT_EQ(HoldingsOf(*a), before);

  // A stone is set only when it is held, so the attach works once a held 39001 is named.
  std::vector<TFrame> set = request(idTMsgGameReinforceBeItemAttachStoneReq, 0, {Co(39001), 1});
  ASSERT_EQ(OfID(set, idTMsgGameReinforceBeItemAttachStoneAns).size(), 1u);
  EXPECT_EQ(c.BeItemList[c.BeItemList.IndexOfItemID(sword)].ReinforceSlot.Get(0), 39001);
  EXPECT_EQ(c.CoItemList.IndexOfItemType(39001), -1);
  EXPECT_TRUE(sameFrames(request(idTMsgGameReinforceBeItemAttachStoneReq, 0, {Co(39001), 1}),
                         refusal(idTMsgGameReinforceBeItemAttachStoneAns, {Co(39001), 1})))
      << "the slot is taken";

  std::vector<TFrame> out = request(idTMsgGameReinforceBeItemDetachStoneReq, 0, {});
  ASSERT_EQ(OfID(out, idTMsgGameReinforceBeItemDetachStoneAns).size(), 1u);
  EXPECT_EQ(c.BeItemList[c.BeItemList.IndexOfItemID(sword)].ReinforceSlot.Get(0), 0);
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(39001)].Count, 1) << "the stone came back";
  // Two successful requests spent one crystal each: 3 went down to 1.
  EXPECT_EQ(c.EnItemList[c.EnItemList.IndexOfItemType(1)].Count, 1) << "two crystals used";
}

class StarShop : public ItemPlayers {
 protected:
  TProductBuyAnswer Buy(client::TInProcessPlayer& p, int32_t productID, std::vector<TFrame>* frames = nullptr) {
    p.School->Send(client::TMsgGameByulProductBuyReq(productID));
    std::vector<TFrame> all = Sync(p);
    if (frames) *frames = all;
    // at(0) throws when no buy answer came back, so a missing answer fails the test.
    return client::ReadProductBuyAns(OfID(all, idTMsgGameByulProductBuyAns).at(0));
  }
};

TEST_F(StarShop, PurchasesArePaidExactlyAndStacksJoin) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  c.ShopPoint = 1000;
  TProductBuyAnswer ans = Buy(*a, 1);
  EXPECT_EQ(ans.EC, 0);
  // 1000 points pay for product 1 exactly.
  EXPECT_EQ(ans.ShopPoint, 0) << "the price equal to the points leaves 0";
  EXPECT_EQ(ans.PointsPaid, 1000);
  ASSERT_EQ(ans.Items.size(), 1u);
  EXPECT_EQ(ans.Items[0].first, 3001);

  c.Taff = 10000;
  std::vector<TFrame> frames;
  // Two purchases of product 7 use up all 10000, so each costs 5000, and the stack of 20 means
  // each gives 10.
  ans = Buy(*a, 7, &frames);
  EXPECT_EQ(ans.PointsPaid, 0) << "paid with money";
  EXPECT_EQ(ans.Items.size(), 1u) << "the first fireworks are a new entry";
  EXPECT_TRUE(OfID(frames, idTMsgGameCharInfoNtf).empty());
  ans = Buy(*a, 7, &frames);
  EXPECT_TRUE(ans.Items.empty()) << "the second join the stack";
  // A purchase that joins a stack sends no new entry; a character info notice goes out instead.
  EXPECT_EQ(OfID(frames, idTMsgGameCharInfoNtf).size(), 1u);
  EXPECT_EQ(c.Taff, 0);
  EXPECT_EQ(c.StarBeItemList[c.StarBeItemList.IndexOfItemType(4301)].Count, 20);

  // The money has run out, so product 7 is refused with 10006.
  EXPECT_EQ(Buy(*a, 7).EC, 10006);
  EXPECT_EQ(Buy(*a, 2).EC, 10005);
  // 10007 is the code for a product ID that does not exist.
  EXPECT_EQ(Buy(*a, 99).EC, 10007);
}

TEST_F(StarShop, AProductThatCannotBeGivenIsRefusedBeforePayment) {
  // The product list is added to the root files before any player enters.
  RootFiles.push_back({"score/ProductList.xml", R"(<products>
  <product id="1" price="100" dp_option="0" pricetype="0"><items><item id="9999" count="1"/></items></product>
  <product id="2" price="-100" dp_option="0" pricetype="1"><items><item id="3001" count="1"/></items></product>
  <product id="3" price="100" dp_option="0" pricetype="7"><items><item id="3001" count="1"/></items></product>
</products>)"});
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  THoldings before = HoldingsOf(*a);
  int32_t points = c.ShopPoint;
  EXPECT_EQ(Buy(*a, 1).EC, 10007) << "an item the server does not know";
  EXPECT_EQ(Buy(*a, 2).EC, 10007) << "a negative price";
  EXPECT_EQ(Buy(*a, 3).EC, 10012);
  // No refused purchase may take money or points, or give any items.
  EXPECT_EQ(HoldingsOf(*a), before);
  EXPECT_EQ(c.ShopPoint, points);
}

TEST_F(StarShop, TagItemsRenewalAndExtraction) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int64_t tag, fireworks, kept, used, stoned;
  {
    auto held = Held();
    tag = c.StarBeItemList[c.StarBeItemList.Add(4203, 1)].ID;
    fireworks = c.StarBeItemList[c.StarBeItemList.Add(4301, 1)].ID;
    kept = c.StarBeItemList[c.StarBeItemList.Add(3001, 1)].ID;
    used = c.StarBeItemList[c.StarBeItemList.Add(3003, 1)].ID;
    stoned = c.StarBeItemList[c.StarBeItemList.Add(3002, 1)].ID;
    TStarBeItem& k = c.StarBeItemList[c.StarBeItemList.IndexOfItemID(kept)];
    k.SetUse(true, std::chrono::system_clock::now() - std::chrono::hours(24 * 8));  // expired
    TStarBeItem& u = c.StarBeItemList[c.StarBeItemList.IndexOfItemID(used)];
    // A piece lasts seven days (604800 seconds), so adding 3600 - 604800 leaves 3600 seconds.
    u.AdditionalTime = 3600 - 7 * 86400;  // 3600 seconds left
    TStarBeItem& s = c.StarBeItemList[c.StarBeItemList.IndexOfItemID(stoned)];
    s.ReinforceSlot.Set(1, 39002);
    s.ReinforceSlot.Set(3, 39002);
  }
  a->School->Send(TStarItemRequest(idTMsgGameByulItemUseReq, fireworks));
  // Fireworks are not a tag item, and the use answer is -1.
  EXPECT_EQ(BodyReader(OfID(Sync(*a), idTMsgGameByulItemUseAns).at(0)).ReadInt32(), -1) << "not a tag item";
  a->School->Send(TStarItemRequest(idTMsgGameByulItemUseReq, tag));
  std::vector<TFrame> frames = Sync(*a);
  EXPECT_EQ(BodyReader(OfID(frames, idTMsgGameByulItemUseAns).at(0)).ReadInt32(), 0);
  EXPECT_EQ(c.TagType(), 3);
  // The tag stack had only one, so using it removes the entry.
  EXPECT_EQ(c.StarBeItemList.IndexOfItemID(tag), -1) << "the last of the stack is used up";

  // Renewing a piece with itself, or with an ID she does not hold, is refused with 10013.
  for (auto [k, u] : {std::pair{kept, kept}, std::pair{kept, int64_t(777)}}) {
    a->School->Send(TMsgGameRenewByulBeItemReq(k, u));
    EXPECT_EQ(BodyReader(OfID(Sync(*a), idTMsgGameRenewByulBeItemAns).at(0)).ReadInt32(), 10013);
  }
  EXPECT_GE(c.StarBeItemList.IndexOfItemID(kept), 0) << "the same piece twice renews nothing";
  a->School->Send(TMsgGameRenewByulBeItemReq(kept, used));
  TPacketReader renewed = BodyReader(OfID(Sync(*a), idTMsgGameRenewByulBeItemAns).at(0));
  EXPECT_EQ(renewed.ReadInt32(), 0);
  renewed.ReadSeek(16);
  // The expired piece takes the 3600 seconds that were left on the other piece, and the other
  // piece is removed.
  EXPECT_EQ(renewed.ReadInt32(), 3600);
  const TStarBeItem& k = c.StarBeItemList[c.StarBeItemList.IndexOfItemID(kept)];
  EXPECT_FALSE(k.Use());
  EXPECT_EQ(k.RemainTimeInSecond(), 3600);
  EXPECT_EQ(c.StarBeItemList.IndexOfItemID(used), -1);

  a->School->Send(TStarItemRequest(idTMsgGameExtractByulBeItemReq, stoned));
  TPacketReader extracted = BodyReader(OfID(Sync(*a), idTMsgGameExtractByulBeItemAns).at(0));
  // The stones in slots 1 and 3 come out as one line of Co(39002) with a count of 2, and the piece
  // is gone.
  EXPECT_EQ(extracted.ReadInt32(), 1);
  EXPECT_EQ(extracted.ReadInt64(), stoned);
  EXPECT_EQ(extracted.ReadWord(), 1);
  EXPECT_EQ(uint32_t(extracted.ReadInt32()), Co(39002));
  EXPECT_EQ(extracted.ReadInt32(), 2);
  EXPECT_EQ(c.StarBeItemList.IndexOfItemID(stoned), -1);
  // InTown cleared the bag, so the two stones from the extraction are all the 39002 she holds.
  EXPECT_EQ(c.CoItemList[c.CoItemList.IndexOfItemType(39002)].Count, 2);
}

TEST_F(StarShop, WearingATimedPieceStartsItsClock) {
  auto a = InTown("alice");
  TChara& c = CharaOf(*a);
  int64_t jersey;
  {
    auto held = Held();
    jersey = c.StarBeItemList[c.StarBeItemList.Add(3001, 1)].ID;
  }
  a->School->Send(TStarItemRequest(idTMsgGameEquipByulBeItemReq, jersey));
  std::vector<TFrame> frames = Sync(*a);
  ASSERT_EQ(OfID(frames, idTMsgGameUseByulBeItemStartNtf).size(), 1u);
  TPacketReader start = BodyReader(OfID(frames, idTMsgGameUseByulBeItemStartNtf)[0]);
  EXPECT_EQ(start.ReadInt64(), jersey);
  // Seven days in minutes: 10080.
  EXPECT_EQ(start.ReadInt32(), 7 * 24 * 60);
  a->School->Send(TStarItemRequest(idTMsgGameExtractByulBeItemReq, jersey));
  // The piece is being worn, so extraction is refused with 0.
  EXPECT_EQ(BodyReader(OfID(Sync(*a), idTMsgGameExtractByulBeItemAns).at(0)).ReadInt32(), 0) << "worn";
  {
    auto held = Held();
    // Restarting its use eight days ago puts it past the seven-day span, so stripping it ends its
    // time.
    c.StarBeItemList[0].SetUse(false);
    c.StarBeItemList[0].SetUse(true, std::chrono::system_clock::now() - std::chrono::hours(24 * 8));
  }
  a->School->Send(TStarItemRequest(idTMsgGameStripByulBeItemReq, jersey));
  EXPECT_EQ(OfID(Sync(*a), idTMsgGameUseByulBeItemEndNtf).size(), 1u);
  EXPECT_EQ(c.StarBeItemList.IndexOfItemID(jersey), -1) << "expired without stones: gone";
}

}  // namespace
