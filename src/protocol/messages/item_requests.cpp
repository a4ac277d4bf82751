#include "protocol/messages/item_requests.h"

#include "protocol/messages/chara_records.h"
#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

namespace client {

TMsgGameDiscardItemReq::TMsgGameDiscardItemReq(uint32_t itemCode, int64_t idOrCount)
    : TKelPacket(idTMsgGameDiscardItemReq) {
  WriteInt32(int32_t(itemCode));
  if ((itemCode >> 24) == 2) WriteInt64(idOrCount);
  else WriteInt32(int32_t(idOrCount));
}

TMsgLockerMoveItemReq::TMsgLockerMoveItemReq(int32_t index, uint8_t direction, uint32_t itemCode, int64_t value)
    : TKelPacket(idTMsgLockerMoveItemReq) {
  WriteInt32(index);
  WriteByte(direction);
  FillBuffer(0, 3);
  WriteInt32(int32_t(itemCode));
  WriteInt64(value);
  FillBuffer(0, 20);
}

TMsgGameEnchantCrystalReq::TMsgGameEnchantCrystalReq(bool crystallize, int32_t enchantType,
                                                     const std::vector<TItemLine>& lines)
    : TKelPacket(crystallize ? idTMsgGameEnchantCrystallizeReq : idTMsgGameEnchantCrystalLevelReq) {
  WriteInt32(enchantType);
  if (crystallize) WriteInt32(0);
  WriteWord(uint16_t(lines.size()));
  for (const TItemLine& line : lines) WriteItemLine(*this, line);
}

TMsgGameTradeBasketReq::TMsgGameTradeBasketReq(uint32_t itemCode, int64_t value) : TKelPacket(idTMsgGameTradeBasketReq) {
  WriteInt32(int32_t(itemCode));
  WriteInt64(value);
  FillBuffer(0, 20);
}

TLockerMoveAnswer ReadLockerMoveAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TLockerMoveAnswer a;
  a.RC = uint16_t(r.ReadInt32());
  a.Index = r.ReadInt32();
  a.Direction = r.ReadByte();
  r.ReadSeek(3);
  a.ItemCode = uint32_t(r.ReadInt32());
  a.Value = r.ReadInt64();
  return a;
}

TLockerContents ReadLockerItemList(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TLockerContents c;
  c.Index = r.ReadInt32();
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    c.BeItemIDs.push_back(r.ReadInt64());
    r.ReadSeek(4 + 20);
  }
  for (auto* list : {&c.CoItems, &c.EnItems}) {
    for (uint16_t n = r.ReadWord(); n > 0; --n) {
      int32_t type = r.ReadInt32();
      list->emplace_back(type, r.ReadInt32());
    }
  }
  return c;
}

TVMachineInfo ReadVMachineProductInfo(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TVMachineInfo m;
  m.SubID = r.ReadInt32();
  m.Price = r.ReadInt64();
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    r.ReadLongBool();
    int32_t code = r.ReadInt32();
    m.Products.emplace_back(code, r.ReadInt64());
  }
  m.TotalAmount = r.ReadInt32();
  return m;
}

TVMachinePurchase ReadVMachineBuyAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TVMachinePurchase p;
  p.RC = uint16_t(r.ReadInt32());
  r.ReadInt32();
  p.ItemCode = uint32_t(r.ReadInt32());
  p.Amount = r.ReadWord();
  r.ReadWord();
  r.ReadInt32();
  p.Price = r.ReadInt64();
  p.Taff = r.ReadInt64();
  p.TotalAmount = r.ReadInt64();
  return p;
}

THairAnswer ReadChangeHairAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  THairAnswer a;
  a.EC = int16_t(r.ReadInt32());
  a.CharaID = r.ReadInt32();
  a.Sex = r.ReadInt32();
  a.Hair = r.ReadInt32();
  a.Price = r.ReadInt64();
  return a;
}

namespace {
TTradeBasketView ReadBasket(TPacketReader& r) {
  TTradeBasketView v;
  for (int i = 0; i < 5; ++i) {
    TItemLine line = ReadItemLine(r);
    r.ReadSeek(20);
    if (line.Code != 0) v.Lines.push_back(line);
  }
  v.Taff = r.ReadInt64();
  return v;
}
}  // namespace

TTradeBasketView ReadOtherSideBasket(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  return ReadBasket(r);
}

std::pair<TTradeBasketView, TTradeBasketView> ReadTradeComplete(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TTradeBasketView own = ReadBasket(r);
  return {own, ReadBasket(r)};
}

TProductBuyAnswer ReadProductBuyAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TProductBuyAnswer a;
  a.EC = int16_t(r.ReadInt32());
  a.ProductID = r.ReadInt32();
  a.Price = r.ReadInt64();
  a.ShopPoint = r.ReadInt32();
  a.PriceType = r.ReadInt32();
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    int32_t type = r.ReadInt32();
    a.Items.emplace_back(type, r.ReadInt64());
    r.ReadSeek(4 + 4 + 4 + 20);
  }
  r.ReadInt32();
  r.ReadSeek(12);
  a.PointsPaid = r.ReadInt32();
  return a;
}

TInventoryView ReadCharInfoInventory(const TFrame& frame) {
  // The play state before the inventories: a fixed part (measured once from an empty state with
  // ten quick slots), the counted skill list, then the 36 skill hot keys.
  constexpr int64_t kHotKeyBytes = 36 * 4;
  static const int64_t fixedSize = [] {
    TKelPacket probe;
    TCharPlayInfo empty;
    empty.QuickSlots.resize(10);
    WriteCharPlayInfo(probe, empty);
    return int64_t(probe.BodySize()) - 2;
  }();
  TPacketReader r = BodyReader(frame);
  r.ReadInt32();
  r.ReadSeek(fixedSize);
  uint16_t skills = r.ReadWord();
  r.ReadSeek(int64_t(skills) * 4 + kHotKeyBytes);
  TInventoryView v;
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    v.BeItemIDs.push_back(r.ReadInt64());
    r.ReadSeek(4 + 20);
  }
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    int32_t type = r.ReadInt32();
    v.CoItems.emplace_back(type, r.ReadInt32());
  }
  return v;
}

}  // namespace client
