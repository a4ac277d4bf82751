// NPC shops and skill shops: buy, sell, sell price, skills, level-ups and hot keys, with the
// codes and money they leave.
#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/items/item_code.h"
#include "protocol/result_codes.h"
#include "world/npc/npc_shop.h"
#include "world/npc/npc_test_support.h"

namespace {

// The sell test expects 15 per unit for this item.
constexpr int32_t kPricedFood = 30001;  // a consumable whose row price is 31

class TNpcShopTest : public TNpcFixture {
 protected:
  // Sets up two shops: a buy list of three lines, and a skill shop whose price list is replaced
  // after loading.
  TNpcShopTest() {
    auto food = std::make_unique<TCoItemData>();
    food->ItemType = kPricedFood;
    food->Price = 31;
    AddRow(Items.CoItems, std::move(food));
    // The third line costs 4611686018427387904 (2^62), so a count of 3 overflows int64 in the
    // overflow buy row.
    Shop = Npc("<npc id='5' shell='1' x='1' y='1' dir='0' init='b'><buy name='b'>"
               "<coitem type='10001' price='10'/><beitem type='150001' price='100'/>"
               "<coitem type='10005' price='4611686018427387904'/></buy></npc>");
    // Shares ownership of the whole NPC while pointing at its first action, so the buy list lives
    // as long as Shop does.
    Chara.EnterShop = std::shared_ptr<const TNpcBuy>(Shop, dynamic_cast<const TNpcBuy*>(Shop->Actions[0].get()));
    // Skills: 100 (sword, 2 levels), 200 (weapon type 0), 300 (bat, needs 100), 400 (passive).
    auto skill = [&](int32_t type, int32_t base, int32_t next, int32_t weapon, int32_t requireID, int32_t skillType) {
      auto row = std::make_unique<TSkillDesc2Data>();
      row->ItemType = type;
      row->BaseID = base;
      row->NextID = next;
      row->WeaponType = weapon;
      row->RequireID = requireID;
      row->SkillType = skillType;
      // Only level 101 needs grade 3; the level-up rows use grade 0 to fail and 6 to pass.
      row->RequiredGrade = type == 101 ? 3 : 1;
      row->RequiredDex = 1;
      Data.SkillLevels.Add(std::move(row));
    };
    // 100 raises to 101, which has no next level; 300 needs 100 to be known first.
    skill(100, 100, 101, 1, 0, 0);
    skill(101, 100, 0, 1, 0, 0);
    skill(200, 200, 0, 0, 0, 0);
    skill(300, 300, 0, 2, 100, 0);
    for (int32_t base : {100, 200, 300}) {
      auto row = std::make_unique<TSkillDescData>();
      row->ItemType = base;
      row->WeaponType = base == 100 ? 1 : base == 200 ? 0 : 2;
      Data.Skills.Add(std::move(row));
    }
    SkillShop = Npc("<npc id='6' shell='1' x='1' y='1' dir='0' init='s'><buyskill name='s'/></npc>");
    // The loaded action is const, so the cast allows replacing its list with pairs of skill type
    // and price: 100 costs 40, 200 costs 10, 300 costs 20.
    auto* list = const_cast<TNpcSkill*>(dynamic_cast<const TNpcSkill*>(SkillShop->Actions[0].get()));
    list->SkillList = {{100, 40}, {200, 10}, {300, 20}};
    Chara.EnterSkill = std::shared_ptr<const TNpcSkill>(SkillShop, list);
  }

  // The value is a count when buying and for consumables when selling, but an item ID when selling
  // equipment.
  static TNpcItemLine Line(uint8_t category, int32_t type, int64_t value) {
    return {MakeItemCode(category, type), value};
  }

  TGameData Data;
  std::shared_ptr<TNpc> Shop, SkillShop;
};

TEST_F(TNpcShopTest, BuyChecksEachLineAgainstTheMoneyLeft) {
  struct TCase {
    const char* Name;
    int64_t Money;
    std::vector<TNpcItemLine> Lines;
    std::vector<bool> Bought;
    int64_t Total;
  };
  // Traces: 3 at 10 costs 30 and leaves 0, so the next line cannot be paid; equipment charges one
  // 100 whatever the count of 5; one more than kMaxHeldCount is refused outright.
  const TCase cases[] = {
      {"exact money, then nothing left", 30, {Line(3, 10001, 3), Line(3, 10001, 1)}, {true, false}, 30},
      {"equipment: one item whatever the count", 250, {Line(2, 150001, 5)}, {true}, 100},
      {"counts of 0 and below", 100, {Line(3, 10001, 0), Line(3, 10001, -2)}, {false, false}, 0},
      {"above what one may hold", 100000, {Line(3, 10001, kMaxHeldCount + 1)}, {false}, 0},
      {"a price times count beyond 64 bits", INT64_MAX, {Line(3, 10005, 3)}, {false}, 0},
      {"not sold here or wrong category", 1000, {Line(3, 10002, 1), Line(5, 10001, 1), Line(1, 1, 5)}, {false, false, false}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Chara.Taff = c.Money;
    // Lines are checked in order against the money still left; a refused line reports code 0 and
    // charges nothing.
    TNpcTradeResult result = NpcBuy(Chara, c.Lines);
    EXPECT_EQ(result.Total, c.Total);
    EXPECT_EQ(Chara.Taff, c.Money - c.Total);
    for (size_t i = 0; i < c.Bought.size(); ++i) EXPECT_EQ(result.Lines[i].Code != 0, c.Bought[i]) << i;
  }
}

TEST_F(TNpcShopTest, SellPaysOnlyForWhatIsHeldAndNotWorn) {
  Chara.Taff = 0;
  Chara.CoItemList.IncItem(kPricedFood, 4);
  int worn = Chara.BeItemList.Add(150001);
  // The first equipment piece is worn, so selling it must pay nothing.
  Chara.DoEquipByIndex(worn, false);
  int64_t wornID = Chara.BeItemList[worn].ID;
  int64_t looseID = Chara.BeItemList[Chara.BeItemList.Add(150002)].ID;

  // The loose 150002 sells for 50, the food for 15 a unit, and an item not held for 0.
  EXPECT_EQ(NpcSellPrice(Chara, MakeItemCode(2, 150002)), 50);
  EXPECT_EQ(NpcSellPrice(Chara, MakeItemCode(3, kPricedFood)), 15);
  EXPECT_EQ(NpcSellPrice(Chara, MakeItemCode(3, 10001)), 0) << "not held";

  // Traces: 5 food with only 4 held pays nothing, the worn item nothing, the loose item 50 once
  // and its repeat nothing, then 2 food pay 30; the {0, 0} line stops reading.
  TNpcTradeResult result = NpcSell(Chara, {Line(3, kPricedFood, 5), Line(2, 150001, wornID), Line(2, 150002, looseID),
                                           Line(2, 150002, looseID), Line(3, kPricedFood, 2), {0, 0},
                                           Line(3, kPricedFood, 1)});
  EXPECT_EQ(result.Lines.size(), 5u) << "the line of type 0 ends the request";
  EXPECT_EQ(result.Total, 50 + 2 * 15) << "more than held, worn and repeated lines pay nothing";
  EXPECT_EQ(Chara.Taff, result.Total);
  // 4 held minus the 2 sold leaves 2.
  EXPECT_EQ(Chara.CoItemList[Chara.CoItemList.IndexOfItemType(kPricedFood)].Count, 2);
  EXPECT_GE(Chara.BeItemList.IndexOfItemID(wornID), 0);
  EXPECT_EQ(Chara.BeItemList.IndexOfItemID(looseID), -1);

  // Ten below the ceiling, a sale of 15 would pass it.
  Chara.Taff = kMaxTaff - 10;
  EXPECT_EQ(NpcSell(Chara, {Line(3, kPricedFood, 1)}).Total, 15);
  EXPECT_EQ(Chara.Taff, kMaxTaff) << "the pay stops at the ceiling";
}

TEST_F(TNpcShopTest, SkillsAreBoughtOnceAndRaisedOnlyWhenLearned) {
  Chara.Taff = 100;
  // 200 has weapon type 0, 300 needs 100, which is not known yet, and 999 is not in the shop.
  EXPECT_EQ(NpcBuySkills(Chara, {200, 300, 999}, Data).RC, kRcNoSkillBought) << "weapon type 0; prerequisite";
  // 100 listed twice is bought once and charged 40.
  TSkillBuyResult bought = NpcBuySkills(Chara, {100, 100}, Data);
  EXPECT_EQ(bought.RC, 1);
  EXPECT_EQ(bought.Learned, std::vector<int32_t>{100});
  EXPECT_EQ(bought.Total, 40);
  EXPECT_EQ(Chara.Taff, 60);
  EXPECT_EQ(NpcBuySkills(Chara, {100}, Data).RC, kRcNoSkillBought) << "its base is known";
  Chara.Taff = 5;
  // 300 costs 20 and only 5 is held, so money stays untouched.
  EXPECT_EQ(NpcBuySkills(Chara, {300}, Data).RC, kRcSkillMoneyShort);
  EXPECT_EQ(Chara.Taff, 5);

  struct TCase {
    const char* Name;
    int32_t Type, Points, Grade;
    uint16_t RC;
  };
  Chara.SkillList.clear();
  Chara.SkillPoint = 1;
  // A skill not learned is refused with RC 0.
  EXPECT_EQ(SkillLevelUp(Chara, 100, Data)->RC, 0) << "not learned";
  Chara.SkillList.push_back(Data.SkillLevels.Find(100));
  // Rows run in order on shared state: only the last one raises 100, spending the one skill point.
  const TCase levelUps[] = {
      {"unknown skill", 999, 1, 6, 0},      {"top level", 101, 1, 6, 0},
      {"no skill point", 100, 0, 6, kRcNoSkillPoints},
      {"grade too low", 100, 1, 0, kRcGradeTooLowForSkill}, {"raised", 100, 1, 6, 1},
  };
  for (const auto& c : levelUps) {
    SCOPED_TRACE(c.Name);
    Chara.SkillPoint = c.Points;
    Chara.Grade = c.Grade;
    auto result = SkillLevelUp(Chara, c.Type, Data);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->RC, c.RC);
  }
  EXPECT_EQ(Chara.SkillPoint, 0);
  EXPECT_EQ(Chara.SkillList.back()->ItemType, 101);
  // Zeroing the dex level at index 1, the weapon type of skill 100, brings it below RequiredDex 1.
  Chara.DexLevel[1] = 0;
  Chara.SkillList.push_back(Data.SkillLevels.Find(100));
  Chara.SkillPoint = 1;
  EXPECT_EQ(SkillLevelUp(Chara, 100, Data)->RC, kRcDexTooLowForSkill);
}

TEST_F(TNpcShopTest, HotKeyClearsTheTypeOnlyOnItsPage) {
  Chara.SkillHotKey[1][7] = 100;
  Chara.SkillHotKey[0][2] = 100;
  // Page 2 writes SkillHotKey[1], and the same type is cleared from key 7 of that page but not
  // from SkillHotKey[0].
  SetSkillHotKey(Chara, 2, 3, 100, Data);
  EXPECT_EQ(Chara.SkillHotKey[1][3], 100);
  EXPECT_EQ(Chara.SkillHotKey[1][7], 0);
  EXPECT_EQ(Chara.SkillHotKey[0][2], 100);
  // Page 0, page 5, key 9 and the unknown type 999 are each refused, so nothing is written.
  for (auto [page, key, type] : {std::tuple{0, 1, 100}, {5, 1, 100}, {1, 9, 100}, {1, 1, 999}})
    SetSkillHotKey(Chara, uint8_t(page), uint8_t(key), type, Data);
  EXPECT_EQ(Chara.SkillHotKey[0][1], 0);
}

}  // namespace
