// Messages of the item shop and of star items: the shop dialogue and its fixed answers, the
// product list, a purchase, tag item use, the clocks of timed pieces, renewal and stone
// extraction. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/entry_packets.h"

// 21044, 21046: the fixed answers with EC 0 (answerID says which).
class TMsgGameByulShopAns : public TKelPacket {
 public:
  explicit TMsgGameByulShopAns(uint16_t answerID) : TKelPacket(answerID) { WriteEC(0); }
};

// 21072, 21074: an empty list (answerID says which).
class TMsgGameByulEmptyListAns : public TKelPacket {
 public:
  explicit TMsgGameByulEmptyListAns(uint16_t answerID) : TKelPacket(answerID) {
    WriteEC(0);
    WriteWord(0);
  }
};

// 21080
class TMsgGameByulHistoryAns : public TKelPacket {
 public:
  TMsgGameByulHistoryAns() : TKelPacket(idTMsgGameByulHistoryAns) {
    WriteEC(0);
    WriteInt32(0);
  }
};

// 21051: reports the shop points.
class TMsgGameByulChargeAns : public TKelPacket {
 public:
  explicit TMsgGameByulChargeAns(int32_t shopPoint) : TKelPacket(idTMsgGameByulChargeAns) {
    WriteEC(0);
    WriteInt32(shopPoint);
  }
};

struct TProductInfo {
  int32_t ProductID = 0;
  int64_t Price = 0;
  int32_t DisplayOption = 0;
  int32_t PriceType = 0;
};

// 21053: EC 10003 without products.
class TMsgGameByulProductListAns : public TKelPacket {
 public:
  explicit TMsgGameByulProductListAns(const std::vector<TProductInfo>& products);
};

// What a purchase answers on success.
struct TProductPurchase {
  int32_t ProductID = 0;
  int64_t Price = 0;
  int32_t ShopPoint = 0;
  int32_t PriceType = 0;
  std::vector<TStarItemInfo> NewItems;
  int32_t Date = 0;  // yyyymmdd
};

// 21055: a purchase, or a failure code with every value empty.
class TMsgGameByulProductBuyAns : public TKelPacket {
 public:
  explicit TMsgGameByulProductBuyAns(const TProductPurchase& purchase);
  explicit TMsgGameByulProductBuyAns(int16_t ec);
};

// 21068: EC 0 with the row's effect, or -1 and effect 0.
class TMsgGameByulItemUseAns : public TKelPacket {
 public:
  TMsgGameByulItemUseAns(int16_t ec, int32_t charaID, int64_t itemID, int32_t effect)
      : TKelPacket(idTMsgGameByulItemUseAns) {
    WriteEC(ec);
    WriteInt32(charaID);
    WriteInt64(itemID);
    WriteInt32(effect);
    WriteInt32(0);
  }
};

// 21097
class TMsgGameUseByulBeItemStartNtf : public TKelPacket {
 public:
  TMsgGameUseByulBeItemStartNtf(int64_t itemID, int32_t remainMinutes) : TKelPacket(idTMsgGameUseByulBeItemStartNtf) {
    WriteInt64(itemID);
    WriteInt32(remainMinutes);
  }
};

// 21098
class TMsgGameUseByulBeItemEndNtf : public TKelPacket {
 public:
  explicit TMsgGameUseByulBeItemEndNtf(int64_t itemID) : TKelPacket(idTMsgGameUseByulBeItemEndNtf) {
    WriteInt64(itemID);
  }
};

// 21113: EC 10013 with zeros on failure.
class TMsgGameRenewByulBeItemAns : public TKelPacket {
 public:
  TMsgGameRenewByulBeItemAns(int16_t ec, int64_t keptID, int64_t usedID, int32_t remainSeconds)
      : TKelPacket(idTMsgGameRenewByulBeItemAns) {
    WriteEC(ec);
    WriteInt64(keptID);
    WriteInt64(usedID);
    WriteInt32(remainSeconds);
  }
};

// 31222: RC 1 with the consumables given back, or RC 0, ID 0 and no lines.
class TMsgGameExtractByulBeItemAns : public TKelPacket {
 public:
  TMsgGameExtractByulBeItemAns(uint16_t rc, int64_t itemID, const std::vector<TCountedItemInfo>& stones);
};
