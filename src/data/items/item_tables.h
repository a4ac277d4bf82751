// TItemTables: the six item definition tables that inventories look items up in. The game data
// (TGameData) owns the loaded ones; every item list is given the tables it uses when it is made.
// Read-only once loaded; read under the global lock.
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
