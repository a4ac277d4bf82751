/*
 * An item moves between the character's bag and one locker in either direction, handled by the
 * category in its item code. A piece of equipment moves whole, found by its ID, while a consumable
 * or enhancement moves a count between the matching counted lists. Every check runs before the
 * first change, so a refusal leaves both sides as they were. The answer carries the item code
 * rebuilt from category and type, plus a moved piece's stones.
 */
#include "world/dealings/locker_moves.h"

#include "data/items/item_code.h"
#include "protocol/result_codes.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"

TLockerMove MoveLockerItem(TChara& chara, const TLockerMoveRequest& request) {
  // The locker index is used without a check, so the caller must have range-checked it already.
  TLockerInventory& locker = chara.Lockers[size_t(request.Index)];
  const bool toInventory = request.Direction == kLockerToInventory;
  const int64_t value = request.Value;
  uint8_t category = ItemCategoryOf(request.ItemCode);
  int32_t type = ItemTypeOf(request.ItemCode);
  TLockerMove result{kRcSuccess};

  if (category == icEquipment) {
    TBeItemList& from = toInventory ? locker.BeItemList : chara.BeItemList;
    int at = from.IndexOfItemID(value);
    // A worn piece stays with its owner until taken off.
    if (at < 0 || (!toInventory && IsEquipped(chara, from[at]))) return {kRcItemNotAvailable};
    // Locker capacity counts entries, and a piece always needs one entry of its own.
    if (!toInventory && locker.Count() >= TLockerInventory::kCapacity) return {kRcLockerFull};
    std::unique_ptr<TBeItem> item = from.Extract(at);
    result.Stones = item->ReinforceSlot.Slots;
    type = item->GetItemType();  // the answer names the piece as it is, whatever type was sent
    if (toInventory) chara.BeItemList.Add(std::move(item));
    else locker.Add(item);
  } else if (category == icConsumable || category == icEnhancement) {
    bool co = category == icConsumable;
    bool held = co ? CanTakeCount(toInventory ? locker.CoItemList : chara.CoItemList, type, value)
                   : CanTakeCount(toInventory ? locker.EnItemList : chara.EnItemList, type, value);
    if (!held) return {kRcItemNotAvailable};
    bool fits = co ? CanAddCoItem(toInventory ? chara.CoItemList : locker.CoItemList, type, value)
                   : CanAddEnItem(toInventory ? chara.EnItemList : locker.EnItemList, type, value);
    // A new type needs a free place in the locker.
    bool newInLocker = co ? locker.CoItemList.IndexOfItemType(type) < 0 : locker.EnItemList.IndexOfItemType(type) < 0;
    // Adding to a type the locker already holds uses no new entry, so it is allowed even when the
    // locker is full.
    if (!toInventory && newInLocker && locker.Count() >= TLockerInventory::kCapacity) fits = false;
    if (!fits) return {toInventory ? kRcInventoryFull : kRcLockerFull};
    // The value was checked to be at most a held count, so narrowing it to 32 bits keeps it.
    auto move = [&](auto& from, auto& to) {
      to.IncItem(type, int32_t(value));
      from.DecItem(type, int32_t(value));
    };
    if (co) toInventory ? move(locker.CoItemList, chara.CoItemList) : move(chara.CoItemList, locker.CoItemList);
    else toInventory ? move(locker.EnItemList, chara.EnItemList) : move(chara.EnItemList, locker.EnItemList);
  } else {
    return {kRcItemNotAvailable};
  }
  chara.MarkModified();
  result.ItemCode = MakeItemCode(category, type);
  return result;
}
