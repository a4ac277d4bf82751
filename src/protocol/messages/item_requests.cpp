/*
 * Serializes the item, shop and trade requests in both directions, with readers for their answers.
 * Each ReadBody must mirror its WriteBody field for field, because the server reads exactly what
 * the client writes. The client message constructors fill a body struct and pass it to WriteBody,
 * so each layout is kept in one place. The answer readers open the frame body through BodyReader
 * and take fields in wire order. Parts that are not kept are passed over with ReadSeek or with
 * reads whose results are discarded. Item lists are preceded by a Word count.
 */
#include "protocol/messages/item_requests.h"

#include "protocol/messages/chara_records.h"
#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

namespace {

// The category byte of an item code: equipment is named by its 64-bit ID, consumables and
// enhancement items by a 32-bit count; other kinds carry nothing.
constexpr uint32_t kEquipmentCategory = 2, kConsumableCategory = 3, kEnhancementCategory = 5;

// The category is the top byte of the code. For example, 0x02000123 >> 24 = 2, which is equipment.
bool IsEquipmentCode(uint32_t code) { return (code >> 24) == kEquipmentCategory; }
bool IsCountedCode(uint32_t code) { return (code >> 24) == kConsumableCategory || (code >> 24) == kEnhancementCategory; }

constexpr size_t kItemLineSize = 12;

std::vector<TItemLine> ReadItemLines(TPacketReader& r) {
  // The count is a Word, so at most 65535 lines. The product is computed in size_t: three lines
  // need 36 bytes, and with 30 bytes remaining the read throws.
  uint16_t count = r.ReadWord();
  // A count the body cannot hold ends the request before room is made for the lines.
  if (count * kItemLineSize > r.Remaining()) throw TReadError();
  std::vector<TItemLine> lines(count);
  for (TItemLine& line : lines) line = ReadItemLine(r);
  return lines;
}

void WriteItemLines(TKelPacket& p, const std::vector<TItemLine>& lines) {
  // The size goes out as a Word so that ReadItemLines reads the same count back.
  p.WriteWord(uint16_t(lines.size()));
  for (const TItemLine& line : lines) WriteItemLine(p, line);
}

}  // namespace

void ReadBody(TPacketReader& r, TTradeRequest& body) { body.CharaID = r.ReadInt32(); }
void WriteBody(TKelPacket& p, const TTradeRequest& body) { p.WriteInt32(body.CharaID); }

void ReadBody(TPacketReader& r, TTradeResponse& body) { body.Answer = r.ReadInt32(); }
void WriteBody(TKelPacket& p, const TTradeResponse& body) { p.WriteInt32(body.Answer); }

// The line travels as it is stored: one packed 32-byte record.
void ReadBody(TPacketReader& r, TTradeBasketLine& body) { r.ReadBinary(&body, sizeof body); }
// The raw bytes of the struct are written, so its in-memory layout is its wire layout. This must
// match the ReadBinary call above.
void WriteBody(TKelPacket& p, const TTradeBasketLine& body) { p.WriteBuffer(&body, sizeof body); }

void ReadBody(TPacketReader& r, THairChangeRequest& body) { body.Hair = r.ReadInt32(); }
void WriteBody(TKelPacket& p, const THairChangeRequest& body) { p.WriteInt32(body.Hair); }

void ReadBody(TPacketReader& r, TLockerOpenRequest& body) { body.Index = r.ReadInt32(); }
void WriteBody(TKelPacket& p, const TLockerOpenRequest& body) { p.WriteInt32(body.Index); }

void ReadBody(TPacketReader& r, TLockerMoveRequest& body) {
  body.Index = r.ReadInt32();
  body.Direction = r.ReadByte();
  // Three padding bytes follow the direction byte. They are skipped here and written as zeros by
  // the writer, which keeps ItemCode at offset 8.
  r.ReadSeek(3);
  body.ItemCode = uint32_t(r.ReadInt32());
  body.Value = r.ReadInt64();
  // Each element of Stones is read as an Int32, while the writer uses WriteReinforceSlot. The two
  // must stay in agreement.
  for (int32_t& stone : body.Stones) stone = r.ReadInt32();
}
void WriteBody(TKelPacket& p, const TLockerMoveRequest& body) {
  p.WriteInt32(body.Index);
  p.WriteByte(body.Direction);
  p.FillBuffer(0, 3);
  p.WriteInt32(int32_t(body.ItemCode));
  p.WriteInt64(body.Value);
  WriteReinforceSlot(p, body.Stones);
}

void ReadBody(TPacketReader& r, TVMachineBuyRequest& body) { body.SubID = r.ReadInt32(); }
void WriteBody(TKelPacket& p, const TVMachineBuyRequest& body) { p.WriteInt32(body.SubID); }

void ReadBody(TPacketReader& r, TDiscardRequest& body) {
  body.ItemCode = uint32_t(r.ReadInt32());
  // Equipment carries an 8-byte ID and counted kinds a 4-byte count. Any other category reads
  // nothing, leaving IDOrCount at 0.
  if (IsEquipmentCode(body.ItemCode)) body.IDOrCount = r.ReadInt64();
  else if (IsCountedCode(body.ItemCode)) body.IDOrCount = r.ReadInt32();
}
void WriteBody(TKelPacket& p, const TDiscardRequest& body) {
  p.WriteInt32(int32_t(body.ItemCode));
  // This mirrors the reader. For counted kinds the value is narrowed to 32 bits.
  if (IsEquipmentCode(body.ItemCode)) p.WriteInt64(body.IDOrCount);
  else if (IsCountedCode(body.ItemCode)) p.WriteInt32(int32_t(body.IDOrCount));
}

void ReadBody(TPacketReader& r, TCrystalLevelRequest& body) {
  body.EnchantType = r.ReadInt32();
  body.Lines = ReadItemLines(r);
}
void WriteBody(TKelPacket& p, const TCrystalLevelRequest& body) {
  p.WriteInt32(body.EnchantType);
  WriteItemLines(p, body.Lines);
}

void ReadBody(TPacketReader& r, TCrystallizeRequest& body) {
  body.EnchantType = r.ReadInt32();
  // The Int32 after the enchant type is discarded on read and written as 0 below.
  r.ReadInt32();
  body.Lines = ReadItemLines(r);
}
void WriteBody(TKelPacket& p, const TCrystallizeRequest& body) {
  p.WriteInt32(body.EnchantType);
  p.WriteInt32(0);
  WriteItemLines(p, body.Lines);
}

// The product ID is followed by an Int32 the server does not use.
void ReadBody(TPacketReader& r, TProductBuyRequest& body) {
  body.ProductID = r.ReadInt32();
  r.ReadInt32();
}
void WriteBody(TKelPacket& p, const TProductBuyRequest& body) {
  p.WriteInt32(body.ProductID);
  p.WriteInt32(0);
}

void ReadBody(TPacketReader& r, TStarItemTarget& body) { body.ItemID = r.ReadInt64(); }
void WriteBody(TKelPacket& p, const TStarItemTarget& body) { p.WriteInt64(body.ItemID); }

void ReadBody(TPacketReader& r, TRenewStarItemRequest& body) {
  body.KeptID = r.ReadInt64();
  body.UsedID = r.ReadInt64();
}
void WriteBody(TKelPacket& p, const TRenewStarItemRequest& body) {
  p.WriteInt64(body.KeptID);
  p.WriteInt64(body.UsedID);
}

namespace client {

TMsgGameDiscardItemReq::TMsgGameDiscardItemReq(uint32_t itemCode, int64_t idOrCount)
    : TKelPacket(idTMsgGameDiscardItemReq) {
  WriteBody(*this, TDiscardRequest{itemCode, idOrCount});
}

TMsgLockerMoveItemReq::TMsgLockerMoveItemReq(int32_t index, uint8_t direction, uint32_t itemCode, int64_t value)
    : TKelPacket(idTMsgLockerMoveItemReq) {
  // The stone slot is left zero-initialized.
  WriteBody(*this, TLockerMoveRequest{index, direction, itemCode, value, {}});
}

TMsgGameEnchantCrystalReq::TMsgGameEnchantCrystalReq(bool crystallize, int32_t enchantType,
                                                     const std::vector<TItemLine>& lines)
    : TKelPacket(crystallize ? idTMsgGameEnchantCrystallizeReq : idTMsgGameEnchantCrystalLevelReq) {
  // TCrystallizeRequest derives from TCrystalLevelRequest, so its aggregate initializer needs
  // nested braces for the base.
  if (crystallize) WriteBody(*this, TCrystallizeRequest{{enchantType, lines}});
  else WriteBody(*this, TCrystalLevelRequest{enchantType, lines});
}

TMsgGameTradeBasketReq::TMsgGameTradeBasketReq(uint32_t itemCode, int64_t value) : TKelPacket(idTMsgGameTradeBasketReq) {
  // The item code is stored as an Int32, and the third member is left value-initialized.
  WriteBody(*this, TTradeBasketLine{int32_t(itemCode), value, {}});
}

TLockerMoveAnswer ReadLockerMoveAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TLockerMoveAnswer a;
  // The RC arrives as an Int32 and only its low 16 bits are kept.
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
  // Each equipment entry is an 8-byte ID followed by 24 bytes that are not kept.
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    c.BeItemIDs.push_back(r.ReadInt64());
    r.ReadSeek(4 + 20);
  }
  // Consumables come first, then enhancement items. Both have the same layout, and each list has
  // its own Word count.
  for (auto* list : {&c.CoItems, &c.EnItems}) {
    for (uint16_t n = r.ReadWord(); n > 0; --n) {
      int32_t type = r.ReadInt32();
      // The type is read into a local first because the evaluation order of function arguments is
      // unspecified. Both reads inside emplace_back could swap the two values.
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
    // Each product starts with a long bool that is discarded.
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
  // One Int32 after the RC, and a Word and an Int32 after the amount, are skipped.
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
  // Only the low 16 bits of the Int32 are kept as the error code.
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
  // The basket always has five fixed slots: a 12-byte line plus 20 skipped bytes each. Slots with
  // code 0 are dropped, so Lines holds between zero and five entries and the slot positions are
  // lost.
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
  // The own basket comes first on the wire, so it is read into a local before the partner's
  // basket.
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
    // The type is read before the ID for the same ordering reason as above. The 32 bytes after
    // each item are skipped.
    r.ReadSeek(4 + 4 + 4 + 20);
  }
  // An Int32 and 12 bytes sit between the item list and the points paid.
  r.ReadInt32();
  r.ReadSeek(12);
  a.PointsPaid = r.ReadInt32();
  return a;
}

TInventoryView ReadCharInfoInventory(const TFrame& frame) {
  // The play state before the inventories: a fixed part (measured once from an empty state with
  // ten quick slots), the counted skill list, then the 36 skill hot keys.
  constexpr int64_t kHotKeyBytes = 36 * 4;
  // The static is initialized once, on the first call. Ten quick slots are written into an empty
  // play state and two bytes are taken off the size. A change to WriteCharPlayInfo therefore moves
  // this reader too.
  static const int64_t fixedSize = [] {
    TKelPacket probe;
    TCharPlayInfo empty;
    empty.QuickSlots.resize(10);
    WriteCharPlayInfo(probe, empty);
    return int64_t(probe.BodySize()) - 2;
  }();
  TPacketReader r = BodyReader(frame);
  // A leading Int32 is discarded before the fixed part.
  r.ReadInt32();
  r.ReadSeek(fixedSize);
  uint16_t skills = r.ReadWord();
  // The count is widened before multiplying. With 5 skills, 20 + 144 = 164 bytes are skipped.
  r.ReadSeek(int64_t(skills) * 4 + kHotKeyBytes);
  TInventoryView v;
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    v.BeItemIDs.push_back(r.ReadInt64());
    r.ReadSeek(4 + 20);
  }
  // After the consumables the rest of the message is left unread.
  for (uint16_t n = r.ReadWord(); n > 0; --n) {
    int32_t type = r.ReadInt32();
    v.CoItems.emplace_back(type, r.ReadInt32());
  }
  return v;
}

}  // namespace client
