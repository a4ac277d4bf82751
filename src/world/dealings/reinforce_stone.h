// The reinforce stones of a piece of equipment: setting a held stone into a free slot, taking a
// set stone back into the consumables, or breaking it, each paying the materials the request
// names. A free function over the character; under the global lock.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/messages/enchant_packets.h"

class TChara;
class TEquippableItem;

enum class TStoneAction : uint8_t { saAttach, saDetach, saBreak };

struct TStoneChange {
  // The piece the request names; null when there is none or the slot index is out of range
  // (then there is nothing to answer).
  TEquippableItem* Item = nullptr;
  bool Done = false;  // false: refused, and nothing changed
  // A detach's stone given back; an empty line when a detach is refused.
  std::optional<TItemLine> Returned;
  // A star piece's seconds left.
  std::optional<int32_t> Remain;
};

// The materials: each a held consumable or enhancement item with a count of 1..what is held (two
// lines of one type counted together); a line of another category names nothing. An attach sets
// the second material, which must be a held stone, into a free slot; a detach and a break need a
// set stone, and a detach room for it in the consumables. The stats follow a worn piece.
TStoneChange ChangeReinforceStone(TChara& chara, TStoneAction action, const TReinforceStoneRequest& rec);
