// A trade between two characters step by step in the world, without sessions: who is told what
// at each step, how far each side has agreed, and what moves when both complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/message_ids.h"
#include "protocol/messages/trade_packets.h"
#include "world/dealings/trade.h"
#include "world/world_fixture.h"

namespace {

// Basket code the steps use for money offers.
constexpr uint32_t kMoney = 0x01000001;

// Every action a step can take; Spend empties the actor's money between steps.
enum TAct { Request, Accept, Decline, Offer, Confirm, Complete, Cancel, Leave, Spend };

struct TStep {
  char Who;  // 'A', 'B' or 'C'
  TAct Act;
  uint32_t Code = 0;  // a request's: the one asked, 'B' when not named
  int64_t Value = 0;
};

// A message one character received at the last step: its ID, and the reason of a failure.
struct TSeen {
  char Who;
  uint16_t ID;
  // Stays 0 for any message that is not a failure notice, so the defaulted == compares whole
  // entries.
  int32_t Reason = 0;
  bool operator==(const TSeen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TSeen& s) {
  return os << s.Who << ":" << s.ID << "/" << s.Reason;
}

class TradeSteps : public TWorldFixture {
 protected:
  void SetUp() override {
    Field = &AddField(90, 64, 64);
    Fresh();
  }
  // Three new characters side by side, each with money and bread.
  void Fresh() {
    // Clears only this list; earlier trios stay where they were, and Made keeps every name unique.
    Charas.clear();
    for (char who : {'A', 'B', 'C'}) {
      TChara& c = AddChara(std::string(1, who) + std::to_string(++Made));
      // A, B and C stand at x = 10, 12 and 14 on row 10.
      Enter(c, *Field, uint16_t(10 + 2 * (who - 'A')), 10);
      c.Taff = 1000;
      c.CoItemList.IncItem(kBread, 5);
      Charas.push_back(&c);
    }
  }
  TChara& Of(char who) { return *Charas[size_t(who - 'A')]; }

  // Every connection is cleared first, so Seen reports only what this one step sent.
  void Run(const TStep& step) {
    TChara& c = Of(step.Who);
    for (TChara* x : Charas) ConnectionOf(*x).Clear();
    switch (step.Act) {
      // Code names the partner by its letter; 0 falls back to B.
      case Request: RequestTrade(c, Of(step.Code ? char(step.Code) : 'B')); break;
      case Accept: AnswerTrade(c, true); break;
      case Decline: AnswerTrade(c, false); break;
      case Offer: OfferToTrade(c, TTradeBasketLine{int32_t(step.Code), step.Value, {}}); break;
      case Confirm: ConfirmTrade(c); break;
      case Complete: CompleteTrade(c); break;
      case Cancel: c.CancelTrade(); break;
      case Leave: c.LeaveItemDealings(); break;
      // Takes all the actor's money, leaving an offer it can no longer cover.
      case Spend: c.TakeTaff(c.Taff); break;
    }
  }
  // Lists A's messages, then B's, then C's, each in the order sent; the first field is kept only
  // for failure notices.
  std::vector<TSeen> Seen() {
    std::vector<TSeen> seen;
    for (char who : {'A', 'B', 'C'})
      for (auto [id, first] : ConnectionOf(Of(who)).IDsWithFirst())
        seen.push_back({who, id, id == idTMsgGameTradeFailedNtf ? first : 0});
    return seen;
  }
  // "A/B" states of A's trade, "-" without one.
  std::string States() {
    TChara& a = Of('A');
    if (!a.Trade) return "-";
    // The enum value indexes "NTOE", so values 0 to 3 print as N, T, O and E.
    auto name = [](TTradeState s) { return std::string("NTOE").substr(size_t(s), 1); };
    // A's own side first, then its partner's.
    return name(a.Trade->SideOf(a).State) + "/" + name(a.Trade->OtherSideOf(a).State);
  }

  TField* Field = nullptr;
  std::vector<TChara*> Charas;
  int Made = 0;
};

TEST_F(TradeSteps, EachStepTellsTheRightSideAndKeepsTheAgreementHonest) {
  const uint32_t bread = 0x03000000u | kBread;
  const std::vector<TStep> open = {{'A', Request}, {'B', Accept}};
  auto with = [&](std::vector<TStep> more) {
    std::vector<TStep> steps = open;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const uint16_t kFailed = idTMsgGameTradeFailedNtf, kBasket = idTMsgGameTradeOtherSideBasketInfoNtf;
  struct TCase {
    const char* What;
    std::vector<TStep> Steps;
    std::vector<TSeen> Seen;  // at the last step
    const char* States;       // A's side, then B's
    // Both default to the 1000 each character starts with; "both completed" expects 1000 - 300 =
    // 700 for A and 1000 + 300 for B.
    int64_t TaffA = 1000, TaffB = 1000;
  } cases[] = {
      {"a request", {{'A', Request}}, {{'B', idTMsgGameTradeResponseReq}}, "N/N"},
      {"accepted", open, {{'A', idTMsgGameTradeOtherSideAttendNtf}, {'B', idTMsgGameTradeOtherSideAttendNtf}}, "T/T"},
      {"declined", {{'A', Request}, {'B', Decline}}, {{'A', kFailed, tfrDeclined}}, "-"},
      {"answered by the requester", {{'A', Request}, {'A', Accept}}, {{'A', kFailed, tfrNoPartner}}, "N/N"},
      {"asking a player already asked", {{'A', Request}, {'C', Request}}, {{'C', kFailed, tfrPartnerBusy}}, "N/N"},
      {"an offer before the answer", {{'A', Request}, {'A', Offer, kMoney, 1}}, {{'A', kFailed, tfrNoPartner}}, "N/N"},
      {"money offered", with({{'A', Offer, kMoney, 300}}), {{'B', kBasket}}, "T/T"},
      {"more money than held", with({{'A', Offer, kMoney, 600}, {'A', Offer, kMoney, 401}}), {}, "T/T"},
      {"a basket line", with({{'B', Offer, bread, 2}}), {{'A', kBasket}}, "T/T"},
      {"a confirmation", with({{'A', Confirm}}), {{'B', idTMsgGameTradeOkNtf}}, "O/T"},
      {"a basket change clears both confirmations",
       with({{'A', Confirm}, {'B', Confirm}, {'B', Offer, bread, 1}}), {{'A', kBasket}, {'B', kBasket}}, "T/T"},
      {"a completion before confirming", with({{'A', Complete}}), {{'A', kBasket}}, "T/T"},
      {"one side completed", with({{'A', Confirm}, {'B', Confirm}, {'A', Complete}}), {}, "E/O"},
      {"both completed",
       with({{'A', Offer, kMoney, 300}, {'B', Offer, bread, 2}, {'A', Confirm}, {'B', Confirm}, {'A', Complete},
             {'B', Complete}}),
       {{'A', idTMsgGameTradeCompleteNtf}, {'B', idTMsgGameTradeCompleteNtf}}, "-", 700, 1300},
      {"completion with an offer no longer held",
       with({{'A', Offer, kMoney, 300}, {'A', Confirm}, {'B', Confirm}, {'A', Complete}, {'A', Spend}, {'B', Complete}}),
       {{'A', kFailed, tfrCancelled}, {'B', kFailed, tfrCancelled}}, "-", 0},
      {"cancelled", with({{'A', Offer, kMoney, 300}, {'B', Cancel}}), {{'A', kFailed, tfrCancelled}}, "-"},
      {"a side leaves", with({{'A', Offer, kMoney, 300}, {'A', Leave}}), {{'B', kFailed, tfrCancelled}}, "-"},
      {"a new request ends the running trade", with({{'A', Request, 'C'}}),
       {{'B', kFailed, tfrCancelled}, {'C', idTMsgGameTradeResponseReq}}, "N/N"},
  };
  // Each case replays its steps on a fresh trio. In "more money than held", the 401 after 600 is
  // refused without a message, so money offers add up: 600 + 401 = 1001 is over the 1000 held.
  for (const TCase& k : cases) {
    Fresh();
    for (const TStep& step : k.Steps) Run(step);
    EXPECT_EQ(Seen(), k.Seen) << k.What;
    EXPECT_EQ(States(), k.States) << k.What;
    EXPECT_EQ(Of('A').Taff, k.TaffA) << k.What;
    EXPECT_EQ(Of('B').Taff, k.TaffB) << k.What;
    if (TTrade* trade = Of('A').Trade.get()) {
      EXPECT_EQ(trade->OtherSideOf(Of('A')).Chara->Trade.get(), trade) << k.What << ": the partners share it";
    }
  }
}

TEST_F(TradeSteps, TheExchangeMovesTheBasketsBothWays) {
  for (TStep step : std::vector<TStep>{{'A', Request}, {'B', Accept}, {'A', Offer, 0x03000000u | kBread, 5},
                                       {'B', Offer, kMoney, 250}, {'A', Confirm}, {'B', Confirm},
                                       {'B', Complete}, {'A', Complete}})
    Run(step);
  EXPECT_EQ(Of('A').CoItemList.IndexOfItemType(kBread), -1);
  EXPECT_EQ(Of('B').CoItemList[Of('B').CoItemList.IndexOfItemType(kBread)].Count, 10);
  // A gave 5 bread and got 250: 1000 + 250; B paid 1000 - 250. B completing first does not change
  // the outcome.
  EXPECT_EQ(Of('A').Taff, 1250);
  EXPECT_EQ(Of('B').Taff, 750);
  // Once the exchange is done, A's trade is gone.
  EXPECT_EQ(Of('A').Trade, nullptr);
}

}  // namespace
