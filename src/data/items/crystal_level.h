// The crystal level of a set of consumables offered for enhancement: the worth of the set in
// money, banded into levels 0..6. Pure functions over the consumable table.
#pragma once

#include <cstdint>
#include <span>

#include "data/items/item_data.h"
#include "data/items/item_rec.h"

// 0 for 0..799, 1 up to 1999, 2 up to 6499, 3 up to 12999, 4 up to 19999, 5 up to 39999, 6 above.
// A negative total is worth nothing (0).
int CrystalLevelOfPrice(int64_t total);

// Sums Price x Count over the consumable records (category 3) whose type is in the table; other
// records, unknown types and counts that are not positive add nothing.
int CrystalLevelOfItems(std::span<const TItemRec> items, const TKelItemDB<TCoItemData>& coItems);
