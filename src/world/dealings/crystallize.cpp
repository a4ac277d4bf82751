#include "world/dealings/crystallize.h"

#include <map>

#include "data/items/crystal_level.h"
#include "data/items/item_code.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"

std::optional<int32_t> Crystallize(TChara& chara, int32_t enchantType, const std::vector<TItemLine>& lines) {
  std::map<int32_t, int64_t> taken;
  int64_t total = 0;
  for (const TItemLine& line : lines) {
    int32_t type = ItemTypeOf(line.Code);
    int32_t count = LineCount(line);
    int index = chara.CoItemList.IndexOfItemType(type);
    if (index < 0) continue;
    taken[type] += count;
    if (!CanTakeCount(chara.CoItemList, type, taken[type]) || count < 1) return std::nullopt;
    // Price and count are 32-bit, so one line fits 63 bits; the sum stops at a level-6 worth.
    total += int64_t(chara.CoItemList[index].Data->Price) * count;
    if (total > (int64_t(1) << 40)) total = int64_t(1) << 40;
  }
  // The crystal must be makeable before anything is consumed (the kind is checked before it is
  // used, so a hostile one cannot overflow the product's type).
  if (enchantType < 0 || enchantType > 1000) return std::nullopt;
  int32_t product = CrystalLevelOfPrice(total) + 6 * enchantType;
  if (!CanAddEnItem(chara.EnItemList, product, 1)) return std::nullopt;
  for (auto [type, count] : taken) chara.CoItemList.DecItem(type, int32_t(count));
  chara.EnItemList.IncItem(product, 1);
  chara.MarkModified();
  return product;
}
