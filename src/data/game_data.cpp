/*
 * If the registered item tables are this object's own, the destructor clears the registration, so
 * ItemTables() falls back to its empty set.
 */
#include "data/game_data.h"

TGameData::~TGameData() {
  if (&ItemTables() == &Items) SetItemTables(nullptr);
}
