#include "world/dealings/hair_dresser.h"

#include "protocol/result_codes.h"
#include "world/chara/chara.h"

namespace {

bool IsListedHairStyle(int32_t hair) {
  for (const THairStyleOffer& s : HairStyles())
    if (s.Hair == hair) return true;
  return false;
}

}  // namespace

// 0..5, then h01..h03 for h in 1..9 and 11..16.
const std::vector<THairStyleOffer>& HairStyles() {
  static const std::vector<THairStyleOffer> styles = [] {
    std::vector<THairStyleOffer> list;
    for (int32_t h = 0; h <= 5; ++h) list.push_back({h, kHairPrice});
    for (int32_t h = 1; h <= 16; ++h) {
      if (h == 10) continue;
      for (int32_t v = 1; v <= 3; ++v) list.push_back({h * 100 + v, kHairPrice});
    }
    return list;
  }();
  return styles;
}

THairChange ChangeHair(TChara& chara, int32_t hair) {
  // A style the dresser does not offer is refused as a lack of money is.
  if (!IsListedHairStyle(hair) || !chara.TakeTaff(kHairPrice)) return {kEcHairMoneyShort, 0};
  chara.Hair = hair;
  chara.MarkModified();
  return {kEcSuccess, kHairPrice};
}
