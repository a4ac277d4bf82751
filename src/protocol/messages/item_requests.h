// The requests of items, the fixed shops, trade and the item shop: each body as one struct,
// read by the server and written by the client with the same pair of functions (using items and
// equipment have their own pair, included here); then the client's messages and its readers of
// the answers. Plain values and free functions; usable from
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/enchant_packets.h"
#include "protocol/messages/item_line.h"
#include "protocol/messages/item_use_requests.h"
#include "protocol/messages/trade_packets.h"
#include "protocol/packet_reader.h"

// --- Request bodies ---

// 31019
struct TTradeRequest {
  int32_t CharaID = 0;
  bool operator==(const TTradeRequest&) const = default;
};
// 31021: 1 accepts.
struct TTradeResponse {
  int32_t Answer = 0;
  bool operator==(const TTradeResponse&) const = default;
};
// 31024: TTradeBasketLine (trade_packets.h).
// 21104
struct THairChangeRequest {
  int32_t Hair = 0;
  bool operator==(const THairChangeRequest&) const = default;
};
// 41003
struct TLockerOpenRequest {
  int32_t Index = 0;
  bool operator==(const TLockerOpenRequest&) const = default;
};
// 41007: direction 1 locker to inventory, 2 inventory to locker.
struct TLockerMoveRequest {
  int32_t Index = 0;
  uint8_t Direction = 0;
  uint32_t ItemCode = 0;
  int64_t Value = 0;  // the equipment item's ID, or the count
  TStoneTypes Stones{};
  bool operator==(const TLockerMoveRequest&) const = default;
};
// 42003
struct TVMachineBuyRequest {
  int32_t SubID = 0;
  bool operator==(const TVMachineBuyRequest&) const = default;
};
// 31236: an equipment item by ID, or a count of a consumable or enhancement item; other kinds
// carry no value.
struct TDiscardRequest {
  uint32_t ItemCode = 0;
  int64_t IDOrCount = 0;
  bool operator==(const TDiscardRequest&) const = default;
};
// 31144
struct TCrystalLevelRequest {
  int32_t EnchantType = 0;
  std::vector<TItemLine> Lines;
  bool operator==(const TCrystalLevelRequest&) const = default;
};
// 31146: the same body with an unused Int32 after the enchant type.
struct TCrystallizeRequest : TCrystalLevelRequest {};
// 21054
struct TProductBuyRequest {
  int32_t ProductID = 0;
  bool operator==(const TProductBuyRequest&) const = default;
};
// 21067, 21093, 21095, 31221: a request naming one star item.
struct TStarItemTarget {
  int64_t ItemID = 0;
  bool operator==(const TStarItemTarget&) const = default;
};
// 21112
struct TRenewStarItemRequest {
  int64_t KeptID = 0, UsedID = 0;
  bool operator==(const TRenewStarItemRequest&) const = default;
};

void ReadBody(TPacketReader& r, TTradeRequest& body);
void WriteBody(TKelPacket& p, const TTradeRequest& body);
void ReadBody(TPacketReader& r, TTradeResponse& body);
void WriteBody(TKelPacket& p, const TTradeResponse& body);
void ReadBody(TPacketReader& r, TTradeBasketLine& body);
void WriteBody(TKelPacket& p, const TTradeBasketLine& body);
void ReadBody(TPacketReader& r, THairChangeRequest& body);
void WriteBody(TKelPacket& p, const THairChangeRequest& body);
void ReadBody(TPacketReader& r, TLockerOpenRequest& body);
void WriteBody(TKelPacket& p, const TLockerOpenRequest& body);
void ReadBody(TPacketReader& r, TLockerMoveRequest& body);
void WriteBody(TKelPacket& p, const TLockerMoveRequest& body);
void ReadBody(TPacketReader& r, TVMachineBuyRequest& body);
void WriteBody(TKelPacket& p, const TVMachineBuyRequest& body);
void ReadBody(TPacketReader& r, TDiscardRequest& body);
void WriteBody(TKelPacket& p, const TDiscardRequest& body);
void ReadBody(TPacketReader& r, TCrystalLevelRequest& body);
void WriteBody(TKelPacket& p, const TCrystalLevelRequest& body);
void ReadBody(TPacketReader& r, TCrystallizeRequest& body);
void WriteBody(TKelPacket& p, const TCrystallizeRequest& body);
void ReadBody(TPacketReader& r, TProductBuyRequest& body);
void WriteBody(TKelPacket& p, const TProductBuyRequest& body);
void ReadBody(TPacketReader& r, TStarItemTarget& body);
void WriteBody(TKelPacket& p, const TStarItemTarget& body);
void ReadBody(TPacketReader& r, TRenewStarItemRequest& body);
void WriteBody(TKelPacket& p, const TRenewStarItemRequest& body);

// The body of the message being read, as the server's handlers take it.
template <class TBody>
TBody ReadRequest(TPacketReader& r) {
  TBody body;
  ReadBody(r, body);
  return body;
}

namespace client {

// 31236: an equipment item by ID, or a count of a consumable or enhancement item.
class TMsgGameDiscardItemReq : public TKelPacket {
 public:
  TMsgGameDiscardItemReq(uint32_t itemCode, int64_t idOrCount);
};

// 21104
class TMsgGameChangeHairReq : public TKelPacket {
 public:
  explicit TMsgGameChangeHairReq(int32_t hair) : TKelPacket(idTMsgGameChangeHairReq) {
    WriteBody(*this, THairChangeRequest{hair});
  }
};

// 41003
class TMsgLockerOpenReq : public TKelPacket {
 public:
  explicit TMsgLockerOpenReq(int32_t index) : TKelPacket(idTMsgLockerOpenReq) {
    WriteBody(*this, TLockerOpenRequest{index});
  }
};

// 41007: direction 1 locker to inventory, 2 inventory to locker.
class TMsgLockerMoveItemReq : public TKelPacket {
 public:
  TMsgLockerMoveItemReq(int32_t index, uint8_t direction, uint32_t itemCode, int64_t value);
};

// 42003
class TMsgVMachineBuyReq : public TKelPacket {
 public:
  explicit TMsgVMachineBuyReq(int32_t subID) : TKelPacket(idTMsgVMachineBuyReq) {
    WriteBody(*this, TVMachineBuyRequest{subID});
  }
};

// 42005
class TMsgVMachineLeaveReq : public TKelPacket {
 public:
  TMsgVMachineLeaveReq() : TKelPacket(idTMsgVMachineLeaveReq) {}
};

// 31144 and 31146 (crystallize = true)
class TMsgGameEnchantCrystalReq : public TKelPacket {
 public:
  TMsgGameEnchantCrystalReq(bool crystallize, int32_t enchantType, const std::vector<TItemLine>& lines);
};

// 31215, 31217, 31219 (requestID)
class TMsgGameReinforceStoneReq : public TKelPacket {
 public:
  TMsgGameReinforceStoneReq(uint16_t requestID, const TReinforceStoneRequest& rec) : TKelPacket(requestID) {
    WriteReinforceStoneRequest(*this, rec);
  }
};

// 31019
class TMsgGameTradeRequestReq : public TKelPacket {
 public:
  explicit TMsgGameTradeRequestReq(int32_t charaID) : TKelPacket(idTMsgGameTradeRequestReq) {
    WriteBody(*this, TTradeRequest{charaID});
  }
};

// 31021
class TMsgGameTradeResponseAns : public TKelPacket {
 public:
  explicit TMsgGameTradeResponseAns(int32_t answer) : TKelPacket(idTMsgGameTradeResponseAns) {
    WriteBody(*this, TTradeResponse{answer});
  }
};

// 31024: one basket line (item code, ID or count or money, reinforce slot).
class TMsgGameTradeBasketReq : public TKelPacket {
 public:
  TMsgGameTradeBasketReq(uint32_t itemCode, int64_t value);
};

// 31025, 31026, 31027, and the shop's requests without a body (id names which).
class TEmptyRequest : public TKelPacket {
 public:
  explicit TEmptyRequest(uint16_t id) : TKelPacket(id) {}
};

// 21054
class TMsgGameByulProductBuyReq : public TKelPacket {
 public:
  explicit TMsgGameByulProductBuyReq(int32_t productID) : TKelPacket(idTMsgGameByulProductBuyReq) {
    WriteBody(*this, TProductBuyRequest{productID});
  }
};

// 21067, 21093, 21095, 31221 (id names which): a request naming one star item.
class TStarItemRequest : public TKelPacket {
 public:
  TStarItemRequest(uint16_t id, int64_t itemID) : TKelPacket(id) { WriteBody(*this, TStarItemTarget{itemID}); }
};

// 21112
class TMsgGameRenewByulBeItemReq : public TKelPacket {
 public:
  TMsgGameRenewByulBeItemReq(int64_t keptID, int64_t usedID) : TKelPacket(idTMsgGameRenewByulBeItemReq) {
    WriteBody(*this, TRenewStarItemRequest{keptID, usedID});
  }
};

// --- Readers ---

// 41008
struct TLockerMoveAnswer {
  uint16_t RC = 0;
  int32_t Index = 0;
  uint8_t Direction = 0;
  uint32_t ItemCode = 0;
  int64_t Value = 0;
};
TLockerMoveAnswer ReadLockerMoveAns(const TFrame& frame);

// 41005
struct TLockerContents {
  int32_t Index = 0;
  std::vector<int64_t> BeItemIDs;
  std::vector<std::pair<int32_t, int32_t>> CoItems, EnItems;  // type, count
};
TLockerContents ReadLockerItemList(const TFrame& frame);

// 42002
struct TVMachineInfo {
  int32_t SubID = 0;
  int64_t Price = 0;
  std::vector<std::pair<int32_t, int64_t>> Products;  // item code, amount
  int32_t TotalAmount = 0;
};
TVMachineInfo ReadVMachineProductInfo(const TFrame& frame);

// 42004
struct TVMachinePurchase {
  uint16_t RC = 0;
  uint32_t ItemCode = 0;
  uint16_t Amount = 0;
  int64_t Price = 0, Taff = 0, TotalAmount = 0;
};
TVMachinePurchase ReadVMachineBuyAns(const TFrame& frame);

// 21105
struct THairAnswer {
  int16_t EC = 0;
  int32_t CharaID = 0, Sex = 0, Hair = 0;
  int64_t Price = 0;
};
THairAnswer ReadChangeHairAns(const TFrame& frame);

// 31023 and 31028's halves: a basket of five lines and its money.
struct TTradeBasketView {
  std::vector<TItemLine> Lines;  // non-empty lines only
  int64_t Taff = 0;
};
TTradeBasketView ReadOtherSideBasket(const TFrame& frame);
// 31028: own basket, then the partner's.
std::pair<TTradeBasketView, TTradeBasketView> ReadTradeComplete(const TFrame& frame);

// 21055
struct TProductBuyAnswer {
  int16_t EC = 0;
  int32_t ProductID = 0;
  int64_t Price = 0;
  int32_t ShopPoint = 0;
  int32_t PriceType = 0;
  std::vector<std::pair<int32_t, int64_t>> Items;  // star item type, ID
  int32_t PointsPaid = 0;
};
TProductBuyAnswer ReadProductBuyAns(const TFrame& frame);

// 31058's inventories: equipment IDs and the consumables (type, count).
struct TInventoryView {
  std::vector<int64_t> BeItemIDs;
  std::vector<std::pair<int32_t, int32_t>> CoItems;
};
TInventoryView ReadCharInfoInventory(const TFrame& frame);

}  // namespace client
