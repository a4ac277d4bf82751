/*
 * Keeps worn-item pointers in a flat vector. GetItem returns the first item whose position mask
 * has the requested bit. Equip takes off every conflicting item before appending, which keeps each
 * position bit on one item at most.
 */
#include "data/items/equips.h"

#include <algorithm>

bool TEquips::Contains(const TEquippableItem* item) const {
  return std::find(InnerItems.begin(), InnerItems.end(), item) != InnerItems.end();
}

TEquippableItem* TEquips::GetItem(int position) const {
  if (position < 1 || position > kPositionCount) return nullptr;
  for (TEquippableItem* item : InnerItems) {
    // Position 3 tests mask bit 2, the value 4.
    if (item->GetEquipPos() & (1 << (position - 1))) return item;
  }
  return nullptr;
}

std::vector<TEquippableItem*> TEquips::Equip(TEquippableItem* item) {
  std::vector<TEquippableItem*> removed;
  if (!item || Contains(item)) return removed;
  bool weapon = item->GetWeaponType() != 0;
  int32_t pos = item->GetEquipPos();
  std::erase_if(InnerItems, [&](TEquippableItem* worn) {
    // A weapon also takes off any worn weapon, even when their position masks do not overlap.
    bool off = (weapon && worn->GetWeaponType() != 0) || (worn->GetEquipPos() & pos) != 0;
    if (off) removed.push_back(worn);
    return off;
  });
  InnerItems.push_back(item);
  return removed;
}

bool TEquips::Remove(const TEquippableItem* item) {
  return std::erase(InnerItems, item) > 0;
}
