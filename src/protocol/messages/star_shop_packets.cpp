/*
 * Encodes the item shop answers. A product list picks its error code by whether it is empty. A
 * purchase is written either from a full TProductPurchase or, on failure, with the same layout
 * filled with zeros and empty strings.
 */
#include "protocol/messages/star_shop_packets.h"

#include "protocol/result_codes.h"

TMsgGameByulProductListAns::TMsgGameByulProductListAns(const std::vector<TProductInfo>& products)
    : TKelPacket(idTMsgGameByulProductListAns) {
  // An empty list sends kEcNoProducts and a count of 0.
  WriteEC(products.empty() ? kEcNoProducts : kEcSuccess);
  WriteWord(uint16_t(products.size()));
  for (const TProductInfo& p : products) {
    WriteInt32(p.ProductID);
    WriteInt64(p.Price);
    WriteInt32(p.DisplayOption);
    WriteInt32(p.PriceType);
  }
}

TMsgGameByulProductBuyAns::TMsgGameByulProductBuyAns(const TProductPurchase& p)
    : TKelPacket(idTMsgGameByulProductBuyAns) {
  WriteEC(0);
  WriteInt32(p.ProductID);
  WriteInt64(p.Price);
  WriteInt32(p.ShopPoint);
  WriteInt32(p.PriceType);
  WriteWord(uint16_t(p.NewItems.size()));
  // Each new item carries its type, ID, count, use flag, remaining seconds and stones.
  for (const TStarItemInfo& item : p.NewItems) {
    WriteInt32(item.ItemType);
    WriteInt64(item.ID);
    WriteInt32(item.Count);
    WriteLongBool(item.Use);
    WriteInt32(item.RemainSeconds);
    WriteReinforceSlot(*this, item.Stones);
  }
  WriteInt32(p.Date);
  WriteWStr("購入", 12);
  // The price is repeated only for PriceType 0, narrowed to 32 bits. A price of 500 at type 0
  // writes 500; at any other type it writes 0.
  WriteInt32(p.PriceType == 0 ? int32_t(p.Price) : 0);
  WriteWStr("アイテム購入", 202);
  FillBuffer(0xCC, 2);
}

// Writes the same fields as a purchase with no items.
TMsgGameByulProductBuyAns::TMsgGameByulProductBuyAns(int16_t ec) : TKelPacket(idTMsgGameByulProductBuyAns) {
  WriteEC(ec);
  WriteInt32(0);
  WriteInt64(0);
  WriteInt32(0);
  WriteInt32(0);
  WriteWord(0);
  WriteInt32(0);
  WriteWStr("", 12);
  WriteInt32(0);
  WriteWStr("", 202);
  FillBuffer(0xCC, 2);
}

TMsgGameExtractByulBeItemAns::TMsgGameExtractByulBeItemAns(uint16_t rc, int64_t itemID,
                                                           const std::vector<TCountedItemInfo>& stones)
    : TKelPacket(idTMsgGameExtractByulBeItemAns) {
  WriteRC(rc);
  WriteInt64(itemID);
  WriteWord(uint16_t(stones.size()));
  for (const TCountedItemInfo& s : stones) {
    // The bare stone type gets the consumable category added, and each line ends with a zero
    // int32.
    WriteInt32(int32_t(uint32_t(s.ItemType) + 0x3000000));
    WriteInt32(s.Count);
    WriteInt32(0);
  }
}
