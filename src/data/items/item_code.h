// Item codes: the 32-bit numbers that name an item in messages, records and scripts. The high
// byte is the category, the low 24 bits the item type (the ItemType column of its table).
// Plain constants and functions.
#pragma once

#include <cstdint>

enum TItemCategory : uint8_t {
  icMoney = 1,
  icEquipment = 2,
  icConsumable = 3,
  icEnhancement = 5,
  icStarEquipment = 0x69,  // only in the weapon frame message
};

constexpr uint32_t kItemTypeMask = 0x00FFFFFF;
// Money has one code only.
constexpr uint32_t kTaffItemCode = 0x01000001;

constexpr uint8_t ItemCategoryOf(uint32_t code) { return uint8_t(code >> 24); }
constexpr int32_t ItemTypeOf(uint32_t code) { return int32_t(code & kItemTypeMask); }
// A type wider than 24 bits cannot carry a category; only its low 24 bits are kept.
constexpr uint32_t MakeItemCode(uint8_t category, int32_t itemType) {
  return (uint32_t(category) << 24) | (uint32_t(itemType) & kItemTypeMask);
}
