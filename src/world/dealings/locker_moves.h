// Moving an item between a character's bag and one of its lockers: the rule that checks the item
// is held and fits before anything moves. A free function over the character; under the global
// lock.
#pragma once

#include <cstdint>

#include "protocol/messages/item_requests.h"

class TChara;

inline constexpr uint8_t kLockerToInventory = 1;
inline constexpr uint8_t kInventoryToLocker = 2;

struct TLockerMove {
  uint16_t RC = 0;
  uint32_t ItemCode = 0;  // the item as it moved: a piece is named by its own type
  TStoneTypes Stones{};   // a piece's stones
};

// Moves what `request` names (its locker index and direction already checked). On refusal
// nothing moves and the code says why: the item is not there, or the side taking it is full.
TLockerMove MoveLockerItem(TChara& chara, const TLockerMoveRequest& request);
