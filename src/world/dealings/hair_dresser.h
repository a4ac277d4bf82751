// The hair dresser of a field: the styles it offers, the same for both sexes, and a change of
// style paid in money. Free functions over the character; under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/object_shop_packets.h"

class TChara;

inline constexpr int64_t kHairPrice = 100;

const std::vector<THairStyleOffer>& HairStyles();

struct THairChange {
  int16_t EC = 0;
  int64_t Paid = 0;
};

// A listed style the character can pay for is set and paid; anything else changes nothing and
// names the lack of money, so the window resets to the hair the character has.
THairChange ChangeHair(TChara& chara, int32_t hair);
