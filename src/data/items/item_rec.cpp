/*
 * Converts item records to and from their 12-byte little-endian message form, and builds the
 * record for each category from an item type and an amount.
 */
#include "data/items/item_rec.h"

std::array<uint8_t, TItemRec::kSize> TItemRec::Encode() const {
  std::array<uint8_t, kSize> bytes{};
  // The code goes low byte first; for example, 0x01000001 is written as 01 00 00 01.
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(ItemType >> (8 * i));
  // Shifting the unsigned form writes the raw bits of a negative amount unchanged.
  uint64_t v = uint64_t(Value);
  for (int i = 0; i < 8; ++i) bytes[4 + i] = uint8_t(v >> (8 * i));
  return bytes;
}

TItemRec TItemRec::Decode(std::span<const uint8_t, kSize> bytes) {
  TItemRec rec;
  for (int i = 0; i < 4; ++i) rec.ItemType |= uint32_t(bytes[i]) << (8 * i);
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(bytes[4 + i]) << (8 * i);
  rec.Value = int64_t(v);
  return rec;
}

TItemRec MakeTaffRec(int64_t amount) { return {kTaffItemCode, amount}; }

TItemRec MakeBeItemRec(int32_t itemType, int64_t itemID) {
  return {MakeItemCode(icEquipment, itemType), itemID};
}

TItemRec MakeCoItemRec(int32_t itemType, int32_t count) {
  // Going through uint32_t zero-extends the count, so count -1 becomes 0xFFFFFFFF in the low half
  // with zero above, and Count() reads it back as -1.
  return {MakeItemCode(icConsumable, itemType), int64_t(uint32_t(count))};
}

TItemRec MakeEnItemRec(int32_t itemType, int32_t count) {
  return {MakeItemCode(icEnhancement, itemType), int64_t(uint32_t(count))};
}
