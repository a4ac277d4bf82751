/*
 * Bands a money total into crystal levels 0 to 6, and sums that total from consumable records
 * priced by the consumable table.
 */
#include "data/items/crystal_level.h"

#include <limits>

int CrystalLevelOfPrice(int64_t total) {
  if (total < 800) return 0;
  if (total < 2000) return 1;
  if (total < 6500) return 2;
  if (total < 13000) return 3;
  if (total < 20000) return 4;
  if (total < 40000) return 5;
  return 6;
}

int CrystalLevelOfItems(std::span<const TItemRec> items, const TKelItemDB<TCoItemData>& coItems) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t total = 0;
  for (const TItemRec& rec : items) {
    if (rec.Category() != icConsumable || rec.Count() <= 0) continue;
    const TCoItemData* data = coItems.Find(ItemTypeOf(rec.ItemType));
    if (!data || data->Price <= 0) continue;
    int64_t worth = int64_t(data->Price) * rec.Count();  // both 32-bit: fits
    // The sum stops at the int64 maximum instead of overflowing. For example, 3 consumables priced
    // 500 give 1500, which is level 1.
    total = worth > kMax - total ? kMax : total + worth;
  }
  return CrystalLevelOfPrice(total);
}
