/*
 * Helpers for the end-to-end trade tests, built on TWorldClient: MilkOf reads a milk count from an
 * inventory view, EnterWithInventory enters the school service and returns the inventory from the
 * character information, and GiveMilk runs a full trade through request, answer, basket, OK and
 * complete. Await fails the current test when a frame with the awaited ID does not arrive.
 */
#include "support/trade_steps.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "protocol/messages/login_requests.h"
#include "protocol/messages/trade_packets.h"

namespace client {

int32_t MilkOf(const TInventoryView& inventory) {
  // The first entry whose type is the milk type gives the count; an inventory without milk gives
  // 0.
  for (auto [type, count] : inventory.CoItems)
    if (type == kMilkType) return count;
  return 0;
}

TInventoryView EnterWithInventory(TWorldClient& player) {
  std::vector<TFrame> frames = player.EnterSchool();
  for (const TFrame& f : frames)
    if (f.ID == idTMsgGameCharInfoNtf) {
      TInventoryView v = ReadCharInfoInventory(f);
      // The field is loaded only once the character information has been found; when it is missing
      // the function throws and the field stays unloaded.
      player.LoadField();
      return v;
    }
  throw std::runtime_error("no character information on entry");
}

// A failing ASSERT here returns only from Await, and the message carries the awaited ID.
void Await(TFrameClient& client, uint16_t id) { ASSERT_TRUE(client.ReceiveUntil(id)) << id; }

void GiveMilk(TWorldClient& from, TWorldClient& to, int32_t count) {
  // The initiator names the receiver by character ID; the receiver must see the request before it
  // answers.
  from.School.Send(TMsgGameTradeRequestReq(to.CharaID()));
  Await(to.School, idTMsgGameTradeResponseReq);
  // The answer 1 accepts the trade, after which the initiator is told the other side has joined.
  to.School.Send(TMsgGameTradeResponseAns(1));
  Await(from.School, idTMsgGameTradeOtherSideAttendNtf);
  from.School.Send(TMsgGameTradeBasketReq(kMilk, count));
  Await(to.School, idTMsgGameTradeOtherSideBasketInfoNtf);
  // Both sides send OK before either sends complete, and both completes go out before waiting, so
  // only the initiator's completion notice is awaited.
  for (auto* p : {&from, &to}) p->School.Send(TEmptyRequest(idTMsgGameTradeOkReq));
  for (auto* p : {&from, &to}) p->School.Send(TEmptyRequest(idTMsgGameTradeCompleteReq));
  Await(from.School, idTMsgGameTradeCompleteNtf);
}

}  // namespace client
