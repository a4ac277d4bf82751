// TLockerInventory: a character's locker, holding equipment, consumables and enhancement items
// in its own lists, at most 25 entries in all. Owned by the character; used under the global lock.
#pragma once

#include <cstdint>
#include <memory>

#include "data/items/item_lists.h"

class TLockerInventory {
 public:
  static constexpr int kCapacity = 25;

  TLockerInventory(const TItemTables& tables, IItemSerials& serials)
      : BeItemList(tables, serials), CoItemList(tables), EnItemList(tables) {}

  TBeItemList BeItemList;
  TCoItemList CoItemList;
  TEnItemList EnItemList;

  int Count() const { return BeItemList.Count() + CoItemList.Count() + EnItemList.Count(); }

  // Takes the equipment item itself (moved from `item`) while there is room; else -1 and `item`
  // stays with the caller. Returns the index in BeItemList.
  int Add(std::unique_ptr<TBeItem>& item);
  // Adds `count` of a consumable's or enhancement item's type; the caller keeps its object. A type
  // already held always fits; a new type only while there is room. Any other item class (equipment
  // goes through the overload above) gives -1. Returns the index in the kind's list.
  int Add(const TKelItem& item, int32_t count);

  // By the category of the item code: the equipment item with that ID, or the consumable or
  // enhancement entry of the code's type; nullptr for other categories or no match.
  TKelItem* GetKelItemByType(uint32_t itemCode, int64_t beItemID);
};
