// The request bodies of items, the fixed shops, trade and the item shop: what our client's
// message writes is what the server's reader takes, to the last byte.
#include "protocol/messages/item_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

// The reader of a message's body, positioned after its ID.
TPacketReader BodyOf(const TKelPacket& packet) {
  TPacketReader reader;
  reader.Assign(packet.Frame().subspan(4));
  reader.ReadID();
  return reader;
}

// Reads the client's message as the server does: the body it was given, and nothing left over.
template <class TBody>
void ExpectReadBack(const TKelPacket& sent, const TBody& expected, const char* what) {
  TPacketReader reader = BodyOf(sent);
  TBody read = ReadRequest<TBody>(reader);
  // The basket line is packed: compared as the bytes it travels as.
  if constexpr (std::is_same_v<TBody, TTradeBasketLine>) {
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << what;
  } else {
    EXPECT_TRUE(read == expected) << what;
  }
  EXPECT_EQ(reader.Remaining(), 0u) << what;
}

TEST(ItemRequests, WhatTheClientWritesTheServerReadsBack) {
  using namespace client;
  const std::vector<TItemLine> lines = {{0x03000000u | 10001, 4}, {0x03000000u | 10002, -1}};
  ExpectReadBack(TMsgGameTradeRequestReq(4711), TTradeRequest{4711}, "trade request");
  ExpectReadBack(TMsgGameTradeResponseAns(1), TTradeResponse{1}, "trade answer");
  ExpectReadBack(TMsgGameTradeBasketReq(0x02000000u | 160001, int64_t(1) << 40),
                 TTradeBasketLine{0x02000000 | 160001, int64_t(1) << 40, {}}, "basket line");
  ExpectReadBack(TMsgGameChangeHairReq(1603), THairChangeRequest{1603}, "hair");
  ExpectReadBack(TMsgLockerOpenReq(5), TLockerOpenRequest{5}, "locker open");
  ExpectReadBack(TMsgLockerMoveItemReq(2, 1, 0x05000000u | 3, 7), TLockerMoveRequest{2, 1, 0x05000000u | 3, 7, {}},
                 "locker move");
  ExpectReadBack(TMsgVMachineBuyReq(-2), TVMachineBuyRequest{-2}, "vending machine");
  ExpectReadBack(TMsgGameDiscardItemReq(0x02000000u | 160001, int64_t(1) << 33),
                 TDiscardRequest{0x02000000u | 160001, int64_t(1) << 33}, "discarding a piece by its 64-bit ID");
  ExpectReadBack(TMsgGameDiscardItemReq(0x03000000u | 10001, 9), TDiscardRequest{0x03000000u | 10001, 9},
                 "discarding a count");
  ExpectReadBack(TMsgGameDiscardItemReq(0x01000001u, 9), TDiscardRequest{0x01000001u, 0},
                 "discarding money carries no value");
  ExpectReadBack(TMsgGameEnchantCrystalReq(false, 2, lines), TCrystalLevelRequest{2, lines}, "crystal level");
  ExpectReadBack(TMsgGameEnchantCrystalReq(true, 2, lines), TCrystallizeRequest{{2, lines}}, "crystallize");
  ExpectReadBack(TMsgGameByulProductBuyReq(31), TProductBuyRequest{31}, "product");
  ExpectReadBack(TStarItemRequest(idTMsgGameByulItemUseReq, -7), TStarItemTarget{-7}, "star item");
  ExpectReadBack(TMsgGameRenewByulBeItemReq(11, 12), TRenewStarItemRequest{11, 12}, "renewal");
}

TEST(ItemRequests, ALineCountBeyondTheLinesSentIsNotRead) {
  TKelPacket hostile(idTMsgGameEnchantCrystalLevelReq);
  hostile.WriteInt32(2);
  hostile.WriteWord(3);
  WriteItemLine(hostile, {0x03000000u | 10001, 1});
  TPacketReader reader = BodyOf(hostile);
  EXPECT_THROW(ReadRequest<TCrystalLevelRequest>(reader), TReadError);
}

}  // namespace
