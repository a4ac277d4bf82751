/*
 * Carries out NPC trades and skill purchases on a character, checking every condition before
 * touching money, items or skills. Buying reads prices from the shop held weakly in EnterShop and
 * from the skill shop in EnterSkill, so when a shop is closed or its NPC is gone, every line or
 * skill fails. Counted items go through BuyCounted and SellCounted, which cap holdings at
 * kMaxHeldCount and price a sale at half the row price; equipment sells at a flat price. Money is
 * taken once per bought line, or once for the whole skill order, and the sell and skill totals
 * saturate at INT64_MAX instead of wrapping. Each path that changes the character ends with
 * MarkModified.
 */
#include "world/npc/npc_shop.h"

#include <algorithm>
#include <set>

#include "data/game_data.h"
#include "data/items/item_code.h"
#include "protocol/result_codes.h"
#include "world/chara/chara.h"
#include "world/npc/npc.h"

namespace {

// Every equipment item sells for this flat amount, whatever it cost to buy.
constexpr int64_t kEquipmentSellPrice = 50;

// Only weapon types 1 to 4 pass, so only those slots of DexLevel are ever indexed by a row's
// weapon type.
bool ValidWeaponType(int32_t weaponType) { return weaponType >= 1 && weaponType <= 4; }

// True when a learned row has exactly this ItemType, so a prerequisite names one specific level
// row.
bool HasLearned(const TChara& chara, int32_t skillType) {
  return std::any_of(chara.SkillList.begin(), chara.SkillList.end(),
                     [&](const TSkillDesc2Data* row) { return row->ItemType == skillType; });
}

// True when any level of the skill with this BaseID is learned, so a further level of a known
// skill is never bought at a shop.
bool HasLearnedBase(const TChara& chara, int32_t baseID) {
  return std::any_of(chara.SkillList.begin(), chara.SkillList.end(),
                     [&](const TSkillDesc2Data* row) { return row->BaseID == baseID; });
}

// Half the held row's price, rounded down, so a price of 301 gives 150; a type the character does
// not hold gives 0.
template <class TList>
int64_t HalfRowPrice(const TList& list, int32_t type) {
  int index = list.IndexOfItemType(type);
  return index < 0 ? 0 : list[index].Data->Price / 2;
}

// Buys `count` of a consumable or enhancement type; false changes nothing.
template <class TList>
bool BuyCounted(TChara& chara, TList& list, int32_t type, int64_t price, int32_t count, int64_t& cost) {
  // A single request must be 1 to kMaxHeldCount items.
  if (count <= 0 || count > kMaxHeldCount) return false;
  int index = list.IndexOfItemType(type);
  int64_t held = index < 0 ? 0 : list[index].Count;
  // What is already held counts too: holding 990 and buying 10 makes 1000, which is refused.
  if (held + count > kMaxHeldCount) return false;
  // The cost is only checked against money here; the caller takes it after the item is added, so a
  // refused line costs nothing.
  if (__builtin_mul_overflow(price, int64_t(count), &cost) || chara.Taff < cost) return false;
  return list.IncItem(type, count) >= 0;
}

template <class TList>
int64_t SellCounted(TList& list, int32_t type, int32_t count) {
  int index = list.IndexOfItemType(type);
  // A type not held, a count of 0 or less, or a count above what is held pays nothing and removes
  // nothing.
  if (index < 0 || count <= 0 || count > list[index].Count) return 0;
  int64_t pay = (list[index].Data->Price / 2) * int64_t(count);  // both below 2^31: no overflow
  list.DecItemByIndex(index, count);
  return pay;
}

// Saturates at INT64_MAX so that a long list of sales cannot wrap the total into a negative
// number.
void AddClamped(int64_t& total, int64_t amount) {
  if (__builtin_add_overflow(total, amount, &total)) total = INT64_MAX;
}

}  // namespace

bool CanLearnSkillNow(const TChara& chara, int32_t skillType, const TGameData& data) {
  const TSkillDesc2Data* row = data.SkillLevels.Find(skillType);
  if (!row || !ValidWeaponType(row->WeaponType)) return false;
  // RequireID 0 means no prerequisite; otherwise that exact row must already be learned.
  return chara.Grade >= row->RequiredGrade && chara.DexLevel[size_t(row->WeaponType)] >= row->RequiredDex &&
         (row->RequireID == 0 || HasLearned(chara, row->RequireID));
}

TNpcTradeResult NpcBuy(TChara& chara, const std::vector<TNpcItemLine>& lines) {
  TNpcTradeResult result;
  // A closed shop, or one whose NPC is gone, locks to null, so every line gets price -1 and fails.
  std::shared_ptr<const TNpcBuy> shop = chara.EnterShop.lock();
  for (const TNpcItemLine& line : lines) {
    TNpcItemLine out{};
    int32_t type = ItemTypeOf(line.Code);
    uint8_t category = ItemCategoryOf(line.Code);
    int64_t price = shop ? shop->GetPriceByItemType(type, category) : -1;
    int64_t cost = 0;
    bool bought = false;
    // A line with code 0 or no price is still answered, with a zero line, so the answer keeps one
    // line per request line.
    if (price >= 0 && line.Code != 0) {
      if (category == icEquipment) {
        if (chara.Taff >= price) {
          // Equipment is bought one piece per line, and the answer line carries the new item's ID.
          int index = chara.BeItemList.Add(type);
          if (index >= 0) {
            out = {line.Code, chara.BeItemList[index].ID};
            cost = price;
            bought = true;
          }
        }
      } else if (category == icConsumable || category == icEnhancement) {
        // The count is the low 32 bits of Value read as signed: Value 5 gives 5, and Value
        // 0xFFFFFFFF gives -1, which BuyCounted refuses.
        int32_t count = int32_t(uint32_t(uint64_t(line.Value)));
        bought = category == icConsumable ? BuyCounted(chara, chara.CoItemList, type, price, count, cost)
                                          : BuyCounted(chara, chara.EnItemList, type, price, count, cost);
        if (bought) out = line;
      }
    }
    if (bought) {
      chara.TakeTaff(cost);
      result.Total += cost;  // each cost is at most the money held, so the total fits too
    }
    result.Lines.push_back(out);
  }
  // Failed lines are zero lines, so any line with a nonzero code means at least one purchase went
  // through.
  if (std::any_of(result.Lines.begin(), result.Lines.end(), [](const TNpcItemLine& l) { return l.Code != 0; }))
    chara.MarkModified();
  return result;
}

// Equipment is priced flat without looking at what is held; counted items are priced from the
// character's own row.
int64_t NpcSellPrice(const TChara& chara, uint32_t itemCode) {
  int32_t type = ItemTypeOf(itemCode);
  switch (ItemCategoryOf(itemCode)) {
    case icEquipment: return kEquipmentSellPrice;
    case icConsumable: return HalfRowPrice(chara.CoItemList, type);
    case icEnhancement: return HalfRowPrice(chara.EnItemList, type);
    default: return 0;
  }
}

TNpcTradeResult NpcSell(TChara& chara, const std::vector<TNpcItemLine>& lines) {
  TNpcTradeResult result;
  std::set<int64_t> soldIDs;
  for (const TNpcItemLine& line : lines) {
    // Stops at the line cap or at the first type-0 line; lines after that are neither processed
    // nor answered.
    if (result.Lines.size() >= size_t(kNpcTradeLines) || ItemTypeOf(line.Code) == 0) break;
    result.Lines.push_back(line);
    int32_t type = ItemTypeOf(line.Code);
    // Only consumable and enhancement lines use this count; equipment lines carry the item ID in
    // Value instead.
    int32_t count = int32_t(uint32_t(uint64_t(line.Value)));
    switch (ItemCategoryOf(line.Code)) {
      case icEquipment: {
        int index = chara.BeItemList.IndexOfItemID(line.Value);
        // The ID goes into soldIDs before the worn check, so a second line naming the same ID pays
        // nothing in either case.
        if (index < 0 || !soldIDs.insert(line.Value).second) break;
        if (chara.Equips.Contains(&chara.BeItemList[index])) break;  // a worn item is never sold
        chara.BeItemList.Delete(index);
        AddClamped(result.Total, kEquipmentSellPrice);
        break;
      }
      case icConsumable: AddClamped(result.Total, SellCounted(chara.CoItemList, type, count)); break;
      case icEnhancement: AddClamped(result.Total, SellCounted(chara.EnItemList, type, count)); break;
      default: break;
    }
  }
  // The whole total is paid once after all lines, and the character is marked even when nothing
  // sold.
  chara.AddTaff(result.Total);
  chara.MarkModified();
  return result;
}

TSkillBuyResult NpcBuySkills(TChara& chara, const std::vector<int32_t>& types, const TGameData& data) {
  TSkillBuyResult result;
  std::shared_ptr<const TNpcSkill> shop = chara.EnterSkill.lock();
  std::vector<const TSkillDesc2Data*> selected;
  for (int32_t type : types) {
    // With no skill shop open, every type is skipped, and the request ends in kRcNoSkillBought.
    if (!shop || !CanLearnSkillNow(chara, type, data)) continue;
    // Not null here, because CanLearnSkillNow has already found this row.
    const TSkillDesc2Data* row = data.SkillLevels.Find(type);
    if (HasLearnedBase(chara, row->BaseID)) continue;
    // The same skill twice in one request is learned and paid once.
    if (std::any_of(selected.begin(), selected.end(), [&](auto* s) { return s->BaseID == row->BaseID; })) continue;
    int64_t price = shop->PriceOf(type);
    if (price < 0) continue;
    if (__builtin_add_overflow(result.Total, price, &result.Total)) result.Total = INT64_MAX;
    selected.push_back(row);
  }
  if (selected.empty()) return {kRcNoSkillBought, {}, 0, false};
  // Money for the whole order is taken at once; if that fails, no skill is learned.
  if (!chara.TakeTaff(result.Total)) return {kRcSkillMoneyShort, {}, 0, false};
  for (const TSkillDesc2Data* row : selected) {
    chara.SkillList.push_back(row);
    result.Learned.push_back(row->ItemType);
    // Rows of SkillType 2 change the status, which is recalculated once after all of them are
    // added.
    if (row->SkillType == 2) result.StatusChanged = true;
  }
  if (result.StatusChanged) chara.CalcStatus(false);
  chara.MarkModified();
  return result;
}

std::optional<TSkillLevelUpResult> SkillLevelUp(TChara& chara, int32_t skillType, const TGameData& data) {
  const TSkillDesc2Data* row = data.SkillLevels.Find(skillType);
  // RC 0 covers an unknown row, a skill at its last level and, below, a skill the character has
  // not learned.
  if (!row || row->NextID == 0) return TSkillLevelUpResult{0};
  // Only a skill the character has learned can be raised.
  auto learned = std::find(chara.SkillList.begin(), chara.SkillList.end(), row);
  if (learned == chara.SkillList.end()) return TSkillLevelUpResult{0};
  if (chara.SkillPoint <= 0) return TSkillLevelUpResult{kRcNoSkillPoints};
  if (chara.Grade < row->RequiredGrade) return TSkillLevelUpResult{kRcGradeTooLowForSkill};
  const TSkillDescData* base = data.Skills.Find(row->BaseID);
  // Dexterity is checked against the base skill's weapon type, not the level row's.
  if (!base || !ValidWeaponType(base->WeaponType) || chara.DexLevel[size_t(base->WeaponType)] < row->RequiredDex)
    return TSkillLevelUpResult{kRcDexTooLowForSkill};
  const TSkillDesc2Data* next = data.SkillLevels.Find(row->NextID);
  // Checked before the erase, so a broken level chain leaves the learned row in place.
  if (!next) return std::nullopt;
  // The new level goes to the end of SkillList, not into the old row's place.
  chara.SkillList.erase(learned);
  chara.SkillList.push_back(next);
  chara.SkillPoint -= 1;
  TSkillLevelUpResult result{1, next->ItemType, row->SkillType == 2};
  if (result.StatusChanged) chara.CalcStatus(false);
  chara.MarkModified();
  return result;
}

void SetSkillHotKey(TChara& chara, uint8_t page, uint8_t key, int32_t skillType, const TGameData& data) {
  // Page is 1-based, from 1 to the number of pages; key is 0-based and bounded by the first page's
  // size.
  if (page == 0 || page > chara.SkillHotKey.size() || key >= chara.SkillHotKey[0].size()) return;
  if (!data.SkillLevels.Find(skillType)) return;
  auto& keys = chara.SkillHotKey[page - 1];
  // Clears the skill from every other key on this page, so it ends up on one key of the page only.
  for (auto& held : keys)
    if (held == skillType) held = 0;
  keys[key] = skillType;
  chara.MarkModified();
}
