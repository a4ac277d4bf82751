// TItemRec: the 12-byte item record of messages, an item code with its amount (money, an
// equipment item's ID, or a count). A plain value; encoded little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/items/item_code.h"

struct TItemRec {
  static constexpr int kSize = 12;

  uint32_t ItemType = 0;  // item code, category in the high byte
  // Bytes 4..11: the money amount (category 1) or the equipment item's ID (category 2); for
  // categories 3 and 5 the count in its low 32 bits and zero above.
  int64_t Value = 0;

  uint8_t Category() const { return ItemCategoryOf(ItemType); }
  int64_t Taff() const { return Value; }
  int64_t BeItemID() const { return Value; }
  int32_t Count() const { return int32_t(uint32_t(uint64_t(Value))); }

  std::array<uint8_t, kSize> Encode() const;
  // Reads a record as it arrives in a message (exactly kSize bytes).
  static TItemRec Decode(std::span<const uint8_t, kSize> bytes);

  friend bool operator==(const TItemRec&, const TItemRec&) = default;
};

TItemRec MakeTaffRec(int64_t amount);
TItemRec MakeBeItemRec(int32_t itemType, int64_t itemID);
TItemRec MakeCoItemRec(int32_t itemType, int32_t count);
TItemRec MakeEnItemRec(int32_t itemType, int32_t count);
