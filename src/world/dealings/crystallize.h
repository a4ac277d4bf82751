// Crystallising: the rule that turns held consumables into one enhancement crystal whose level
// follows their worth. A free function over the character; under the global lock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/messages/item_line.h"

class TChara;

// Takes the consumables the lines name and gives the crystal of `enchantType` their worth makes:
// the crystal's type, or nothing when refused. Every line must name a held consumable with a
// count of 1..what is held (lines of one type counted together; lines naming no held consumable
// are skipped), the kind must be 0..1000 and the crystal must fit; otherwise nothing changes.
std::optional<int32_t> Crystallize(TChara& chara, int32_t enchantType, const std::vector<TItemLine>& lines);
