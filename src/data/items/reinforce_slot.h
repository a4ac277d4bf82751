// TReinforceSlot: the five reinforce stone slots of an equipment instance, each the ItemType of
// a stone or 0 when empty. Entry 0 is a weapon's stone slot. A plain value owned by its item.
#pragma once

#include <array>
#include <cstdint>

#include "data/items/item_data.h"

struct TReinforceSlot {
  static constexpr int kSlotCount = 5;

  std::array<int32_t, kSlotCount> Slots{};

  // Index 0..4; an index outside that range reads 0 and writes nothing.
  int32_t Get(int index) const;
  void Set(int index, int32_t stoneType);
  void Clear() { Slots.fill(0); }
  bool HasStone() const;

  // Adds the Atk, Def and Hp of every filled slot's stone to the three arguments (the caller zeroes
  // them first); types missing from the stone table add nothing.
  void GetReinforceValue(int32_t& atk, int32_t& def, int32_t& hp,
                         const TKelItemDB<TReinforceStoneData>& stones) const;
};
