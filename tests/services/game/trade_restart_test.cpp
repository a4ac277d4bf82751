// Trade against the real server with two clients over loopback: refused offers, a legal trade and
// a trade cut off by a disconnect; after a restart both accounts hold exactly what the legal
// trade made of them.
#include <gtest/gtest.h>
#include <signal.h>

#include "client/world_client.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"
#include "protocol/messages/trade_packets.h"
#include "support/test_server.h"
#include "support/trade_steps.h"

namespace {

using namespace client;

TEST(TradeEndToEnd, OnlyTheLegalTradeMovesAnythingAndItSurvivesARestart) {
  TTestServer server;
  server.Start();
  TWorldClient a, b;
  a.Join(server.Port("Login"), "sakura");
  b.Join(server.Port("Login"), "kaede");
  // Both accounts start with 20 milk, so their sum before and after the trades is 40.
  ASSERT_EQ(MilkOf(EnterWithInventory(a)), 20);
  ASSERT_EQ(MilkOf(EnterWithInventory(b)), 20);

  a.School.Send(TMsgGameTradeRequestReq(b.CharaID()));
  Await(b.School, idTMsgGameTradeResponseReq);
  b.School.Send(TMsgGameTradeResponseAns(1));
  Await(a.School, idTMsgGameTradeOtherSideAttendNtf);
  // Kaede's -5 and Sakura's 21, more than her 20, are offers the server must refuse; only Sakura's
  // 7 and Kaede's 3 are expected in the completed baskets.
  b.School.Send(TMsgGameTradeBasketReq(kMilk, -5));
  a.School.Send(TMsgGameTradeBasketReq(kMilk, 21));
  a.School.Send(TMsgGameTradeBasketReq(kMilk, 7));
  b.School.Send(TMsgGameTradeBasketReq(kMilk, 3));
  Await(a.School, idTMsgGameTradeOtherSideBasketInfoNtf);
  Await(b.School, idTMsgGameTradeOtherSideBasketInfoNtf);
  // Both sides confirm with OK and then complete. The completion notice to Sakura splits into her
  // own lines and the other side's lines.
  for (auto* p : {&a, &b}) p->School.Send(TEmptyRequest(idTMsgGameTradeOkReq));
  for (auto* p : {&a, &b}) p->School.Send(TEmptyRequest(idTMsgGameTradeCompleteReq));
  auto done = a.School.ReceiveUntil(idTMsgGameTradeCompleteNtf);
  ASSERT_TRUE(done);
  auto [own, other] = ReadTradeComplete(*done);
  ASSERT_EQ(own.Lines.size(), 1u);
  EXPECT_EQ(own.Lines[0].Value, 7) << "the refused offers are not in the baskets";
  ASSERT_EQ(other.Lines.size(), 1u);
  EXPECT_EQ(other.Lines[0].Value, 3);

  // A second trade, cut off by Bob's disconnect after both confirmed.
  a.School.Send(TMsgGameTradeRequestReq(b.CharaID()));
  Await(b.School, idTMsgGameTradeResponseReq);
  b.School.Send(TMsgGameTradeResponseAns(1));
  Await(a.School, idTMsgGameTradeOtherSideAttendNtf);
  a.School.Send(TMsgGameTradeBasketReq(kMilk, 10));
  Await(b.School, idTMsgGameTradeOtherSideBasketInfoNtf);
  for (auto* p : {&a, &b}) p->School.Send(TEmptyRequest(idTMsgGameTradeOkReq));
  // Only Sakura completes; Kaede's connection closes before his completion, so the trade must end
  // as cancelled and her 10 milk must stay with her.
  a.School.Send(TEmptyRequest(idTMsgGameTradeCompleteReq));
  b.School.Close();
  auto failed = a.School.ReceiveUntil(idTMsgGameTradeFailedNtf);
  ASSERT_TRUE(failed);
  EXPECT_EQ(BodyReader(*failed).ReadInt32(), tfrCancelled);
  a.School.Close();

  // A clean SIGTERM exit (status 0) is required before the restart, so the accounts are reloaded
  // from what the server stored.
  server.Signal(SIGTERM);
  ASSERT_EQ(server.WaitExit(), 0);
  server.Start();
  TWorldClient a2, b2;
  a2.Rejoin(server.Port("Login"), "sakura");
  b2.Rejoin(server.Port("Login"), "kaede");
  int32_t milkA = MilkOf(EnterWithInventory(a2)), milkB = MilkOf(EnterWithInventory(b2));
  // From the legal trade only: Sakura has 20 - 7 + 3 = 16 and Kaede has 20 + 7 - 3 = 24. The
  // cancelled 10 never moved.
  EXPECT_EQ(milkA, 16);
  EXPECT_EQ(milkB, 24);
  EXPECT_EQ(milkA + milkB, 40);
}

}  // namespace
