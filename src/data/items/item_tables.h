// TItemTables: the six item definition tables that inventories look items up in. The game-data
// owner holds one and registers it with SetItemTables after loading; lists that were given no
// tables of their own use the registered one. Read under the global lock.
#pragma once

#include "data/items/item_data.h"
#include "data/kel_db.h"

struct TItemTables {
  TKelItemDB<TBeItemData> BeItems;
  TKelItemDB<TCoItemData> CoItems;
  TKelItemDB<TEnItemData> EnItems;
  TKelItemDB<TStarBeItemData> StarBeItems;
  TKelItemDB<TStarItemData> StarItems;
  TKelItemDB<TReinforceStoneData> ReinforceStones;
};

// The process-wide tables: the registered ones, or empty tables when none are registered.
const TItemTables& ItemTables();
// Registers the tables (nullptr unregisters); the caller keeps them alive while registered.
void SetItemTables(const TItemTables* tables);
