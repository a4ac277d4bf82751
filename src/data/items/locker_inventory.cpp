/*
 * Holds a locker's equipment, consumable and enhancement items in three separate lists that share
 * one capacity, counted across all three. Equipment items are moved in whole and found by item ID.
 * Consumables and enhancement items are kept as per-type counts and found by item type.
 */
#include "data/items/locker_inventory.h"

#include "data/items/item_code.h"

int TLockerInventory::Add(std::unique_ptr<TBeItem>& item) {
  // A null item and a full locker are both refused here before the list is touched, so `item`
  // keeps ownership on -1.
  if (!item || Count() >= kCapacity) return -1;
  return BeItemList.Add(std::move(item));
}

int TLockerInventory::Add(const TKelItem& item, int32_t count) {
  int32_t type = item.GetItemType();
  // Room is checked against the total of all three lists; at 25 entries a type already held still
  // increments, but a new type gets -1.
  bool room = Count() < kCapacity;
  if (dynamic_cast<const TCoItem*>(&item)) {
    if (CoItemList.IndexOfItemType(type) < 0 && !room) return -1;
    return CoItemList.IncItem(type, count);
  }
  if (dynamic_cast<const TEnItem*>(&item)) {
    if (EnItemList.IndexOfItemType(type) < 0 && !room) return -1;
    return EnItemList.IncItem(type, count);
  }
  return -1;
}

TKelItem* TLockerInventory::GetKelItemByType(uint32_t itemCode, int64_t beItemID) {
  int index;
  switch (ItemCategoryOf(itemCode)) {
    case icEquipment:
      // Equipment is matched by instance ID, not type; `beItemID` is ignored in the other two
      // categories.
      index = BeItemList.IndexOfItemID(beItemID);
      return index < 0 ? nullptr : &BeItemList[index];
    case icConsumable:
      index = CoItemList.IndexOfItemType(ItemTypeOf(itemCode));
      return index < 0 ? nullptr : &CoItemList[index];
    case icEnhancement:
      index = EnItemList.IndexOfItemType(ItemTypeOf(itemCode));
      return index < 0 ? nullptr : &EnItemList[index];
    default:
      return nullptr;
  }
}
