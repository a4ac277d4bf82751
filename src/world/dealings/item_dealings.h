// The checks every item request makes before it changes anything: counts a client names must be
// 1..what is held, a count added must still fit its entry, an equipped piece never leaves its
// owner, and two trading players must stand where they see each other. Pure functions over a
// character's lists; used under the global lock.
#pragma once

#include <cstdint>
#include <limits>

#include "data/items/item_lists.h"
#include "data/items/item_tables.h"
#include "protocol/messages/item_line.h"

class TChara;
class TVMachine;

// A count a client asks to take from a counted entry: 1..the entry's count.
template <class TList>
bool CanTakeCount(const TList& list, int32_t itemType, int64_t count) {
  int index = list.IndexOfItemType(itemType);
  return index >= 0 && count >= 1 && count <= list[index].Count;
}

// The count a counted item's line carries: the low 32 bits of its value.
inline int32_t LineCount(const TItemLine& line) { return int32_t(uint32_t(uint64_t(line.Value))); }

// True when `count` (1 or more) of the type can be added: the entry holds the sum, or the type is
// known to the table for a new entry.
bool CanAddCoItem(const TCoItemList& list, int32_t itemType, int64_t count);
bool CanAddEnItem(const TEnItemList& list, int32_t itemType, int64_t count);

bool IsEquipped(const TChara& chara, const TEquippableItem& item);

// Both stand in the same normal field within each other's 5 x 5 area blocks.
bool InTradeSight(const TChara& a, const TChara& b);

// The vending machine the character stands at, looked up again in its field: null when there is
// none, it is gone (a reload of the field's objects) or its SubID is not `subID`.
TVMachine* EnteredVMachine(const TChara& chara, int32_t subID);
