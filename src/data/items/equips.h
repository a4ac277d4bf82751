// TEquips: the set of items a character wears. It only refers to items owned by the character's
// equipment or star item list. No two worn items share a position bit. Used under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "data/items/kel_item.h"

class TEquips {
 public:
  // The client shows positions 1 to 9.
  static constexpr int kPositionCount = 9;

  std::vector<TEquippableItem*> InnerItems;

  bool Contains(const TEquippableItem* item) const;
  // Position 1..9: the worn item whose EquipPos has bit (position - 1) set, or nullptr.
  TEquippableItem* GetItem(int position) const;
  // Puts the item on: a weapon first takes off the worn weapon, then every worn item sharing a
  // position bit with it comes off. Returns the items taken off (none when it was already worn).
  std::vector<TEquippableItem*> Equip(TEquippableItem* item);
  // Takes the item off; false when it was not worn.
  bool Remove(const TEquippableItem* item);
  // Empties the set; the items stay with their lists.
  void Clear() { InnerItems.clear(); }
};
