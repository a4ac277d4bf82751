// Trade between two players of our client, driven in one process: the whole exchange, and the
// attempts to create or take items and money with it. After each attempt the two accounts hold
// together exactly what they held before (or what a legal trade made of it).
#include <gtest/gtest.h>

#include "data/items/item_code.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/trade_packets.h"
#include "protocol/packet_reader.h"
#include "services/game/item_players.h"
#include "support/expected_bytes.h"
#include "support/in_process_places.h"
#include "world/dealings/trade.h"
#include "world/field/field.h"

namespace {

using namespace client;

// Co gives a consumable's item code. With kBe, an offer's value names a piece by its item ID, not
// a count.
constexpr uint32_t Co(int32_t type) { return MakeItemCode(icConsumable, type); }
constexpr uint32_t kBe = MakeItemCode(icEquipment, 110001);

class Trade : public ItemPlayers {
 protected:
  // Each player gets 1000 money and 5 of consumable 10001, and Alice gets two pieces of equipment,
  // one of them worn. The characters are changed directly while held is alive.
  void SetUp() override {
    A = InTown("alice");
    B = InTown("bob");
    auto held = Held();
    for (auto* p : {A.get(), B.get()}) {
      TChara& c = CharaOf(*p);
      c.Taff = 1000;
      c.CoItemList.IncItem(10001, 5);
    }
    TChara& a = CharaOf(*A);
    // Add answers the new piece's index, and the piece's ID is read there because equipment offers
    // carry that ID.
    Sword = a.BeItemList[a.BeItemList.Add(110001)].ID;
    Worn = a.BeItemList[a.BeItemList.Add(110002)].ID;
    a.EquipBeItem(Worn);
    // Taken after every change above, so later comparisons measure only what trading did.
    Before = Total();
    // Drains the frames the setup caused, so a test's OfID sees only frames from its own requests.
    Sync(*A);
    Sync(*B);
  }

  // A trade only moves goods between the two, so this sum must equal Before after any attempt.
  THoldings Total() {
    THoldings sum = HoldingsOf(*A);
    sum += HoldingsOf(*B);
    return sum;
  }

  // Alice asks Bob and Bob accepts.
  void Open() { OpenTrade(*A, *B); }
  void Offer(client::TInProcessPlayer& p, uint32_t code, int64_t value) { p.School->Send(TMsgGameTradeBasketReq(code, value)); }
  void Confirm(client::TInProcessPlayer& p) { p.School->Send(TEmptyRequest(idTMsgGameTradeOkReq)); }
  void Complete(client::TInProcessPlayer& p) { p.School->Send(TEmptyRequest(idTMsgGameTradeCompleteReq)); }
  // Both confirmations must come before either completion. A completion sent before the current
  // confirmations is not counted.
  void Finish() {
    Confirm(*A);
    Confirm(*B);
    Complete(*A);
    Complete(*B);
  }
  // Each trade-failed notice carries its reason as the first Int32 of the body.
  std::vector<int32_t> FailReasons(client::TInProcessPlayer& p) {
    std::vector<int32_t> reasons;
    for (const TFrame& f : OfID(Sync(p), idTMsgGameTradeFailedNtf)) reasons.push_back(BodyReader(f).ReadInt32());
    return reasons;
  }

  std::unique_ptr<client::TInProcessPlayer> A, B;
  int64_t Sword = 0, Worn = 0;
  THoldings Before;
};

TEST_F(Trade, ALegalTradeMovesBothBasketsAndKeepsTheSums) {
  Open();
  Offer(*A, kBe, Sword);
  Offer(*A, kTaffItemCode, 300);
  Offer(*B, Co(10001), 2);
  Offer(*B, Co(10001), 1);
  // back() takes the notice sent after Bob's second offer, where his 2 and 1 have merged into one
  // line of 3.
  TTradeBasketView seen = ReadOtherSideBasket(OfID(Sync(*A), idTMsgGameTradeOtherSideBasketInfoNtf).back());
  ASSERT_EQ(seen.Lines.size(), 1u);
  EXPECT_EQ(seen.Lines[0].Value, 3) << "one line per consumable type";
  Finish();
  std::vector<TFrame> done = OfID(Sync(*A), idTMsgGameTradeCompleteNtf);
  ASSERT_EQ(done.size(), 1u);
  auto [own, other] = ReadTradeComplete(done[0]);
  EXPECT_EQ(own.Taff, 300);
  EXPECT_EQ(other.Lines.size(), 1u);
  EXPECT_EQ(OfID(Sync(*B), idTMsgGameTradeCompleteNtf).size(), 1u);

  TChara& a = CharaOf(*A);
  TChara& b = CharaOf(*B);
  // Alice has 1000 - 300 = 700 and Bob has 1000 + 300 = 1300, while Alice's consumables go from 5
  // to 5 + 3 = 8.
  EXPECT_EQ(a.Taff, 700);
  EXPECT_EQ(b.Taff, 1300);
  EXPECT_GE(b.BeItemList.IndexOfItemID(Sword), 0);
  EXPECT_EQ(a.CoItemList[a.CoItemList.IndexOfItemType(10001)].Count, 8);
  EXPECT_EQ(Total(), Before);
  // A finished trade is detached from the character.
  EXPECT_EQ(a.Trade, nullptr);
}

TEST_F(Trade, OffersBeyondWhatIsHeldAreNotTaken) {
  struct Case {
    uint32_t code;
    int64_t value;
    const char* what;
  } cases[] = {
      {Co(10001), -3, "a negative count"},
      {Co(10001), 0, "a zero count"},
      {Co(10001), 6, "more than held"},
      {Co(10001), int64_t(1) << 33, "a count beyond 32 bits"},
      {Co(10002), 1, "a type not held"},
      {kTaffItemCode, -500, "negative money"},
      {kTaffItemCode, 1001, "more money than held"},
      {kBe, 0, "no such equipment"},
  };
  // Each refused case must leave Bob without a basket notice, and after all of them Alice's side
  // is still empty.
  Open();
  for (const Case& k : cases) {
    Offer(*A, k.code, k.value);
    EXPECT_TRUE(OfID(Sync(*B), idTMsgGameTradeOtherSideBasketInfoNtf).empty()) << k.what;
  }
  TChara& a = CharaOf(*A);
  const TTradeSide& side = a.Trade->SideOf(a);
  EXPECT_EQ(side.Taff, 0);
  int32_t offered = side.Basket[0].ItemType;  // a copy: the basket line is packed
  EXPECT_EQ(offered, 0);
}

// The worn piece, the second offer of Sword and the second 3 (6 > 5 held) are refused, so Bob sees
// just two notices, for Sword and the first 3. Bob ends with 5 + 3 = 8.
TEST_F(Trade, AWornPieceOrTheSamePieceTwiceIsNotOffered) {
  Open();
  Offer(*A, kBe, Worn);
  EXPECT_TRUE(OfID(Sync(*B), idTMsgGameTradeOtherSideBasketInfoNtf).empty()) << "worn";
  Offer(*A, kBe, Sword);
  Offer(*A, kBe, Sword);
  Offer(*A, Co(10001), 3);
  Offer(*A, Co(10001), 3);  // 6 of 5 together
  EXPECT_EQ(OfID(Sync(*B), idTMsgGameTradeOtherSideBasketInfoNtf).size(), 2u);
  Finish();
  EXPECT_EQ(OfID(Sync(*B), idTMsgGameTradeCompleteNtf).size(), 1u);
  EXPECT_EQ(Total(), Before);
  EXPECT_EQ(CharaOf(*B).CoItemList[CharaOf(*B).CoItemList.IndexOfItemType(10001)].Count, 8);
}

// Alice has completed when Bob adds a line, so both confirmations and her completion are cleared.
TEST_F(Trade, ABasketChangedAfterTheConfirmationsNeedsThemAgain) {
  Open();
  Offer(*B, kTaffItemCode, 500);
  Confirm(*A);
  Confirm(*B);
  Complete(*A);
  // Bob lowers nothing but adds a trifle after Alice completed: her completion no longer counts.
  Offer(*B, Co(10001), 1);
  Complete(*B);
  EXPECT_TRUE(OfID(Sync(*A), idTMsgGameTradeCompleteNtf).empty());
  // Nothing has moved yet: Alice still holds her starting 1000.
  EXPECT_EQ(CharaOf(*A).Taff, 1000);
  Complete(*A);
  Complete(*B);
  EXPECT_TRUE(OfID(Sync(*A), idTMsgGameTradeCompleteNtf).empty()) << "completion without a new confirmation";
  Finish();
  EXPECT_EQ(OfID(Sync(*A), idTMsgGameTradeCompleteNtf).size(), 1u);
  // Completing alone did nothing, and only Finish's fresh confirmations let the trade go through,
  // giving Alice 1000 + 500.
  EXPECT_EQ(CharaOf(*A).Taff, 1500);
  EXPECT_EQ(Total(), Before);
}

// Carol answers a request meant for Bob, and Alice answers her own. Both get tfrNoPartner, and so
// does an offer made before Bob answers.
TEST_F(Trade, OnlyTheAskedPlayerAccepts) {
  auto c = InTown("carol");
  A->School->Send(TMsgGameTradeRequestReq(B->CharaID()));
  c->School->Send(TMsgGameTradeResponseAns(1));
  EXPECT_EQ(FailReasons(*c), std::vector<int32_t>{tfrNoPartner}) << "a third player";
  A->School->Send(TMsgGameTradeResponseAns(1));
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrNoPartner}) << "the requester itself";
  Offer(*A, kTaffItemCode, 100);
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrNoPartner}) << "no basket before the answer";
  // Bob already has a request pending from Alice, so Carol's request finds him busy.
  c->School->Send(TMsgGameTradeRequestReq(B->CharaID()));
  EXPECT_EQ(FailReasons(*c), std::vector<int32_t>{tfrPartnerBusy});
  // An answer of 0 declines; the requester is told, and Bob is left without a trade.
  B->School->Send(TMsgGameTradeResponseAns(0));
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrDeclined});
  EXPECT_EQ(CharaOf(*B).Trade, nullptr);
}

// Asking oneself, a player out of sight and a player whose connection is closed all answer
// tfrPartnerBusy.
TEST_F(Trade, ARequestToSomeoneWhoCannotTradeNowIsAnsweredBusy) {
  auto c = InTown("carol");
  {
    auto held = Held();
    TChara& far = CharaOf(*c);
    // A warp within the same field to a distant cell puts Carol out of Alice's sight. Carol then
    // loads the field again.
    far.StartMoveToField(far.Field->ID(), 20, 20, TMoveMethod::mmWarp);
  }
  c->LoadField();
  A->School->Send(TMsgGameTradeRequestReq(A->CharaID()));
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrPartnerBusy}) << "oneself";
  A->School->Send(TMsgGameTradeRequestReq(c->CharaID()));
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrPartnerBusy}) << "out of sight";
  // The out-of-sight player never receives the request.
  EXPECT_TRUE(OfID(Sync(*c), idTMsgGameTradeResponseReq).empty());
  B->School->Close();
  A->School->Send(TMsgGameTradeRequestReq(B->CharaID()));
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrPartnerBusy}) << "gone";
  EXPECT_EQ(CharaOf(*A).Trade, nullptr);
}

// A basket and money as the other side is shown them: five 32-byte lines, then the money.
std::vector<uint8_t> BasketBody(const std::vector<std::pair<uint32_t, int64_t>>& lines, int64_t taff) {
  TExpectedBytes b;
  for (auto [code, value] : lines) b.I32(int32_t(code)).I64(value).Fill(0, 20);
  // Each line is 4 + 8 + 20 = 32 bytes, and unused lines up to five are zero. With one line that
  // gives 32 + 4 × 32 + 8 = 168 bytes.
  return b.Fill(0, 32 * (5 - lines.size())).I64(taff).Bytes();
}

TEST_F(Trade, AChangedBasketShowsBothSidesTheOtherBasketAndAnUnconfirmedCompletionIsAnswered) {
  Open();
  Offer(*A, kTaffItemCode, 300);
  Confirm(*A);
  Confirm(*B);
  Sync(*A);
  Sync(*B);
  // Bob adds a line: both confirmations are cleared, and each side is shown the other's basket.
  Offer(*B, Co(10001), 2);
  std::vector<TFrame> toAlice = OfID(Sync(*A), idTMsgGameTradeOtherSideBasketInfoNtf);
  std::vector<TFrame> toBob = OfID(Sync(*B), idTMsgGameTradeOtherSideBasketInfoNtf);
  ASSERT_EQ(toAlice.size(), 1u);
  ASSERT_EQ(toBob.size(), 1u);
  EXPECT_EQ(toAlice[0].Body, BasketBody({{Co(10001), 2}}, 0));
  // Bob is shown Alice's side: no lines, only the 300 money.
  EXPECT_EQ(toBob[0].Body, BasketBody({}, 300));

  // Alice completes without confirming again: nothing moves, and she is shown Bob's basket again.
  Complete(*A);
  std::vector<TFrame> answer = Sync(*A);
  // Only the basket notice comes back, with no completion and no failure.
  ASSERT_EQ(IDs(answer), std::vector<uint16_t>{idTMsgGameTradeOtherSideBasketInfoNtf});
  EXPECT_EQ(answer[0].Body, BasketBody({{Co(10001), 2}}, 0));
  EXPECT_TRUE(Sync(*B).empty());
  EXPECT_EQ(Total(), Before);
  Finish();
  EXPECT_EQ(OfID(Sync(*A), idTMsgGameTradeCompleteNtf).size(), 1u);
}

// Bob's connection closes after Alice has completed. Alice is told the trade is cancelled, and
// nothing has moved.
TEST_F(Trade, LeavingInTheMiddleCancelsForBoth) {
  Open();
  Offer(*A, kTaffItemCode, 400);
  Offer(*B, Co(10001), 5);
  Confirm(*A);
  Confirm(*B);
  Complete(*A);
  B->School->Close();
  EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrCancelled});
  TChara& a = CharaOf(*A);
  EXPECT_EQ(a.Trade, nullptr);
  EXPECT_EQ(Total(), Before);
}

// Step 0 drops Bob to 0 HP and step 1 warps him within his field; either one cancels the trade
// Alice opened.
TEST_F(Trade, AFallOrAWarpCancels) {
  for (int step = 0; step < 2; ++step) {
    Open();
    {
      auto held = Held();
      TChara& b = CharaOf(*B);
      if (step == 0) b.SetCurrentHP(0);
      else b.StartMoveToField(b.Field->ID(), 124, 165, TMoveMethod::mmWarp);
    }
    EXPECT_EQ(FailReasons(*A), std::vector<int32_t>{tfrCancelled}) << step;
    EXPECT_EQ(CharaOf(*A).Trade, nullptr) << step;
    // After the warp Bob loads the field again, so he is in town for the next step.
    if (step == 1) B->LoadField();
    auto held = Held();
    // Restoring Bob's HP after each step lets him trade in the next step.
    CharaOf(*B).SetCurrentHP(CharaOf(*B).MaxHP());
  }
}

}  // namespace
