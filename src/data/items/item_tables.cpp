/*
 * Returns the registered item tables, or a static empty set when none is registered.
 */
#include "data/items/item_tables.h"

namespace {
const TItemTables* gRegistered = nullptr;
}

const TItemTables& ItemTables() {
  static const TItemTables kEmpty;
  return gRegistered ? *gRegistered : kEmpty;
}

void SetItemTables(const TItemTables* tables) { gRegistered = tables; }
