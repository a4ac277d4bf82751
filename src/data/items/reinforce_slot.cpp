/*
 * Bounds-checked access to the five stone slots, and the sum of the filled stones' stats from the
 * stone table.
 */
#include "data/items/reinforce_slot.h"

int32_t TReinforceSlot::Get(int index) const {
  return index >= 0 && index < kSlotCount ? Slots[index] : 0;
}

void TReinforceSlot::Set(int index, int32_t stoneType) {
  if (index >= 0 && index < kSlotCount) Slots[index] = stoneType;
}

bool TReinforceSlot::HasStone() const {
  for (int32_t s : Slots) {
    if (s != 0) return true;
  }
  return false;
}

void TReinforceSlot::GetReinforceValue(int32_t& atk, int32_t& def, int32_t& hp,
                                       const TKelItemDB<TReinforceStoneData>& stones) const {
  for (int32_t s : Slots) {
    // Type 0 marks an empty slot, so it is skipped even if the table has a row of type 0.
    if (s == 0) continue;
    // Stats are added onto the caller's values, so calling twice without zeroing them counts every
    // stone twice.
    if (const TReinforceStoneData* stone = stones.Find(s)) {
      atk += stone->Atk;
      def += stone->Def;
      hp += stone->Hp;
    }
  }
}
