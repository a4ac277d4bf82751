// Items and inventories: item codes and records, the column layout of the item tables, counted
// lists, star items and their clocks, the locker's room, the rules of the worn set, crystal levels.
#include <gtest/gtest.h>

#include <string>

#include "data/data_test_support.h"
#include "data/items/crystal_level.h"
#include "data/items/equips.h"
#include "data/items/item_lists.h"
#include "data/items/item_serials.h"
#include "data/items/locker_inventory.h"
#include "data/items/product.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// A handful of definitions, built in memory.
class ItemsTest : public testing::Test {
 protected:
  // Each fixture gets its own tables: five equipment rows whose EquipPos values are position bits
  // (1 and 2 are single positions, 3 covers both, 0x10 and 0x20 are weapon positions), three
  // consumables priced 100, one enhancement item, and three star items, of which only 500 has a
  // matching equipment row.
  ItemsTest() {
    AddBe(150001, /*pos*/ 1, /*weapon*/ 0, 0);   // a coat
    AddBe(150002, 3, 0, 0);                      // a two-position suit
    AddBe(150003, 2, 0, 0);                      // trousers
    AddBe(150010, 0x10, 1, 40);                  // a weapon
    AddBe(150011, 0x20, 2, 50);                  // another weapon kind at another position
    for (int32_t t : {10005, 10006, 10007}) AddCo(t, 100);
    auto en = std::make_unique<TEnItemData>();
    en->ItemType = 3;
    en->Attr = 4;
    T.EnItems.Add(std::move(en));
    AddStar(500, /*day*/ 1, /*usable*/ false, /*beType*/ 900);  // timed, linked
    AddStar(501, 0, true, 0);                                  // stacking
    AddStar(502, 7, false, 999);                               // timed, no equipment row
    auto sb = std::make_unique<TStarBeItemData>();
    sb->ItemType = 900;
    sb->EquipPos = 4;
    sb->Attack = 11;
    sb->WeaponType = 3;
    sb->Skill = 12;
    T.StarBeItems.Add(std::move(sb));
    // Linking must run after both star tables are filled, since each star item looks up its BeType
    // among the star equipment rows; 502 names 999, which has no row, so it stays unlinked.
    LinkStarItems(T.StarItems, T.StarBeItems);
  }

  void AddBe(int32_t type, int32_t pos, int32_t weapon, int32_t attack) {
    auto r = std::make_unique<TBeItemData>();
    r->ItemType = type;
    r->EquipPos = pos;
    r->WeaponType = weapon;
    r->Attack = attack;
    T.BeItems.Add(std::move(r));
  }
  void AddCo(int32_t type, int32_t price) {
    auto r = std::make_unique<TCoItemData>();
    r->ItemType = type;
    r->Price = price;
    T.CoItems.Add(std::move(r));
  }
  void AddStar(int32_t type, int32_t day, bool usable, int32_t beType) {
    auto r = std::make_unique<TStarItemData>();
    r->ItemType = type;
    r->Day = day;
    r->Usable = usable;
    r->BeType = beType;
    T.StarItems.Add(std::move(r));
  }

  // The tables own every definition; item objects built in the tests refer to these rows, so T
  // must outlive them.
  TItemTables T;
  TItemSerials Serials;
};

// Each expected array is the four-byte item code followed by the eight-byte count, low byte first;
// for example 150001 is 0x0249F1, so its record starts F1 49 02.
TEST(ItemRec, ConstructorsEncodeTwelveLittleEndianBytes) {
  struct Case {
    TItemRec rec;
    Bytes bytes;
  } cases[] = {
      {MakeTaffRec(0x0102030405), {0x01, 0, 0, 0x01, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0}},
      {MakeBeItemRec(150001, 7), {0xF1, 0x49, 0x02, 0x02, 7, 0, 0, 0, 0, 0, 0, 0}},
      {MakeCoItemRec(10005, -1), {0x15, 0x27, 0, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {MakeEnItemRec(0x7FFFFFF, 2), {0xFF, 0xFF, 0xFF, 0x05, 2, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto encoded = c.rec.Encode();
    EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), c.bytes);
    // Decoding the encoded bytes must give back an equal record, so encoding loses nothing.
    EXPECT_EQ(TItemRec::Decode(encoded), c.rec);
  }
  // A negative count survives the round trip as its 32-bit value, -1, not as a large unsigned
  // number.
  EXPECT_EQ(MakeCoItemRec(10005, -1).Count(), -1);
  // A count read from a client's record ignores the upper bytes.
  TItemRec fromClient{0x03002715, 0x1234567800000009LL};
  // Only the low 32 bits of the count are used: 0x...00000009 gives 9. The code 0x03002715 carries
  // type 0x2715, which is 10005.
  EXPECT_EQ(fromClient.Count(), 9);
  EXPECT_EQ(ItemTypeOf(fromClient.ItemType), 10005);
  EXPECT_EQ(fromClient.Category(), icConsumable);
}

// Each table's bound columns: a line whose cell n holds 100 + n shows which column fed which field.
TEST(ItemTables, ReadTheirColumns) {
  TDataTempDir dir;
  std::string line;
  // One line of 32 cells holding 100 to 131, so a field that reads 108 came from cell 8.
  for (int c = 0; c < 32; ++c) line += (c ? "," : "") + std::to_string(100 + c);
  auto path = dir.Write("T.txt", line + "\r\n");
  TItemTables t;
  // The same file feeds every table, since each picks only its own columns.
  t.BeItems.LoadFromFile(path);
  t.CoItems.LoadFromFile(path);
  t.EnItems.LoadFromFile(path);
  t.StarBeItems.LoadFromFile(path);
  t.StarItems.LoadFromFile(path);
  t.ReinforceStones.LoadFromFile(path);
  const auto& be = t.BeItems[0];
  EXPECT_EQ((std::vector<int>{be.ItemType, be.Attr, be.EquipPos, be.WeaponType, be.Sex, be.School, be.Attack, be.Skill}),
            (std::vector<int>{100, 104, 106, 108, 110, 111, 112, 113}));
  const auto& co = t.CoItems[0];
  // Quick, and Usable below, read cell 105 or 110 as a Boolean; a nonzero number counts as true,
  // so they show 1.
  EXPECT_EQ((std::vector<int>{co.ItemType, co.Attr, co.UseType, co.Quick, co.Price}),
            (std::vector<int>{100, 104, 106, 1, 108}));
  const auto& en = t.EnItems[0];
  EXPECT_EQ((std::vector<int>{en.ItemType, en.UseType, en.Attr, en.Grade, en.Price}),
            (std::vector<int>{100, 105, 106, 107, 108}));
  const auto& sb = t.StarBeItems[0];
  EXPECT_EQ((std::vector<int>{sb.ItemType, sb.EquipPos, sb.Attack, sb.WeaponType, sb.Skill}),
            (std::vector<int>{100, 102, 104, 105, 106}));
  const auto& st = t.StarItems[0];
  EXPECT_EQ((std::vector<int>{st.ItemType, st.Attr, st.Count, st.Day, st.BeType, st.Usable, st.Sex, st.School, st.Effect}),
            (std::vector<int>{100, 104, 105, 106, 108, 1, 110, 111, 113}));
  const auto& rs = t.ReinforceStones[0];
  EXPECT_EQ((std::vector<int>{rs.ItemType, rs.Grade, rs.Level, rs.Hp, rs.Atk, rs.Def, rs.ExpandGauge, rs.WeaponType, rs.EquipPos}),
            (std::vector<int>{100, 103, 104, 113, 115, 116, 126, 130, 131}));
}

TEST_F(ItemsTest, ConsumableCountsStackPerTypeAndEmptyEntriesGo) {
  TCoItemList list(T);
  // A zero change on a type the list lacks creates nothing and returns -1.
  EXPECT_EQ(list.IncItem(10005, 0), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.IncItem(99999, 5), -1);  // not in the table
  // A negative change is refused only when it would have to create the entry; an existing entry
  // can go below zero, as shown further down.
  EXPECT_EQ(list.IncItem(10006, -5), -1);  // a new entry cannot start below zero
  EXPECT_EQ(list.IncItem(10005, 20), 0);
  EXPECT_EQ(list.IncItem(10006, 1), 1);
  // Adding to a held type returns its existing index 0 and adds to its count: 20 + 5 = 25.
  EXPECT_EQ(list.IncItem(10005, 5), 0);
  EXPECT_EQ(list[0].Count, 25);
  // 25 - 30 leaves -5; IncItem never removes an entry, only DecItem does.
  EXPECT_EQ(list.IncItem(10005, -30), 0);  // lowers, does not delete
  EXPECT_EQ(list[0].Count, -5);
  EXPECT_EQ(list.Count(), 2);

  // Taking nothing returns the entry's index and leaves it in place.
  EXPECT_EQ(list.DecItem(10006, 0), 1);  // nothing taken
  EXPECT_EQ(list.DecItem(10007, 1), -1);
  EXPECT_EQ(list.DecItemByIndex(-1, 3), -1);
  // 1 - 1 reaches zero, so the entry is deleted and -1 is returned instead of an index.
  EXPECT_EQ(list.DecItem(10006, 1), -1);  // exactly to zero: gone
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.IndexOfItemType(10006), -1);
}

TEST_F(ItemsTest, EnhancementItemsReportTheirAttributeSixUpAndRefuseAZeroTake) {
  TEnItemList list(T);
  ASSERT_EQ(list.IncItem(3, 4), 0);
  // The stored Attr is 4 and GetAttr reports 4 + 6 = 10.
  EXPECT_EQ(list[0].GetAttr(), 10);
  // Unlike the consumable list, a zero take here is refused with -1.
  EXPECT_EQ(list.DecItem(3, 0), -1);
  EXPECT_EQ(list.DecItem(4, 1), -1);
  EXPECT_EQ(list.DecItem(3, 1), 0);
  EXPECT_EQ(list[0].Count, 3);
}

TEST_F(ItemsTest, EquipmentInstancesGetFreshIDsFromTheListsCounters) {
  // A stub counter source: equipment IDs start at 1000 and star IDs at 5000, each taken once per
  // new instance.
  struct TCounters : IItemSerials {
    int64_t Be = 1000, Star = 5000;
    int64_t NextBeItemSerial() override { return Be++; }
    int64_t NextStarBeItemSerial() override { return Star++; }
  } counters;
  TBeItemList be(T, counters);
  TStarBeItemList star(T, counters);
  EXPECT_EQ(be.Add(150001), 0);
  EXPECT_EQ(be.Add(150001), 1);
  EXPECT_EQ(be.Add(4242), -1);
  // An empty pointer is refused with -1 and takes no ID, so the next ID checks still line up.
  EXPECT_EQ(be.Add(std::unique_ptr<TBeItem>()), -1);
  EXPECT_EQ(star.Add(500, 1), 0);
  EXPECT_EQ(be[0].ID, 1000);
  EXPECT_EQ(be[1].ID, 1001);
  EXPECT_EQ(be.IndexOfItemID(1001), 1);
  EXPECT_EQ(be.IndexOfItemType(150001), 0);
  EXPECT_EQ(star[0].ID, 5000);
  EXPECT_EQ(star.IndexOfItemID(5000), 0);
  // A fresh instance starts with no reinforcement stones.
  EXPECT_FALSE(be[0].ReinforceSlot.HasStone());
}

TEST_F(ItemsTest, StarItemsStackOnlyWhenUsableWithoutLifetime) {
  TStarBeItemList list(T, Serials);
  // 777 is not a star item, and 500 with count 0 is refused.
  EXPECT_EQ(list.Add(777, 1), -1);
  EXPECT_EQ(list.Add(500, 0), -1);
  // Item 500 has a one-day lifetime, so every Add makes a new entry of count 1 with its own ID,
  // whatever count is asked for.
  EXPECT_EQ(list.Add(500, 5), 0);  // one timed piece whatever the count
  EXPECT_EQ(list.Add(500, 5), 1);
  EXPECT_EQ(list[0].Count, 1);
  EXPECT_NE(list[0].ID, list[1].ID);
  // Item 501 is usable and has no lifetime, so its counts stack into one entry: 3 + 4 = 7.
  EXPECT_EQ(list.Add(501, 3), 2);
  EXPECT_EQ(list.Add(501, 4), 2);
  EXPECT_EQ(list[2].Count, 7);
  // Taking all 7 removes entry 2 and returns -1; taking the timed piece at index 0 does the same,
  // leaving one entry.
  EXPECT_EQ(list.DecItemByIndex(2, 7), -1);
  EXPECT_EQ(list.DecItemByIndex(0, 1), -1);
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(ItemsTest, StarItemWornSideComesFromItsLinkOrIsZero) {
  // Both are built straight from the table rows, with IDs from the fixture's serial counter.
  TStarBeItem linked(*T.StarItems.Find(500), 1, Serials.NextStarBeItemSerial());
  TStarBeItem unlinked(*T.StarItems.Find(502), 1, Serials.NextStarBeItemSerial());
  EXPECT_TRUE(linked.IsStar());
  // The linked item reports the attack, skill, position and weapon type of its star equipment row
  // 900.
  EXPECT_EQ((std::vector<int>{linked.GetAttack(), linked.GetSkill(), linked.GetEquipPos(), linked.GetWeaponType()}),
            (std::vector<int>{11, 12, 4, 3}));
  EXPECT_EQ((std::vector<int>{unlinked.GetAttack(), unlinked.GetSkill(), unlinked.GetEquipPos(), unlinked.GetWeaponType()}),
            (std::vector<int>{0, 0, 0, 0}));
  // Item 501 is usable, so linking skips it even though it has a BeType field.
  EXPECT_EQ(T.StarItems.Find(501)->BeItemData, nullptr);  // usable items are never linked
}

TEST_F(ItemsTest, StarItemClockRunsOnlyWhileInUse) {
  // A fixed base point keeps the test independent of the real clock.
  const TDateTime t0 = TDateTime{} + 1000000h;
  TStarBeItem timed(*T.StarItems.Find(500), 1, Serials.NextStarBeItemSerial());
  timed.AdditionalTime = 30;
  // Not in use: the full lifetime, however old the item is.
  EXPECT_EQ(timed.RemainTimeInSecond(t0 + 9999h), 86430);
  EXPECT_FALSE(timed.IsPast(t0 + 9999h));

  timed.SetUse(true, t0);
  timed.SetUse(true, t0 + 50s);  // already in use: the clock does not restart
  EXPECT_EQ(timed.StartTime, t0);
  // 100.9 seconds in use drops to 100 whole seconds, so 86430 - 100 = 86330.
  EXPECT_EQ(timed.RemainTimeInSecond(t0 + 100s + 900ms), 86330);  // whole seconds
  EXPECT_EQ(timed.RemainTimeInSecond(t0 - 100s), 86430);  // a clock set back uses no time
  EXPECT_EQ(timed.RemainTimeInSecond(t0 + 86430s), 0);
  EXPECT_TRUE(timed.IsPast(t0 + 86430s));
  EXPECT_EQ(timed.RemainTimeInSecond(t0 + 900000s), 0);

  TStarBeItem stacking(*T.StarItems.Find(501), 3, Serials.NextStarBeItemSerial());
  stacking.SetUse(true, t0);
  // Day 0 means no lifetime: the remaining time reads 0, yet IsPast stays false, so callers must
  // not take 0 as expired.
  EXPECT_EQ(stacking.RemainTimeInSecond(t0 + 999999s), 0);
  EXPECT_FALSE(stacking.IsPast(t0 + 999999s));
}

TEST_F(ItemsTest, FullLockerTakesMoreOfAHeldTypeOnly) {
  TLockerInventory locker(T, Serials);
  TBeItemList own(T, Serials);
  // Each equipment piece is made in a player's list to get an ID, then moved out so the locker can
  // take its ownership.
  for (int i = 0; i < 23; ++i) {
    own.Add(150001);
    auto item = own.Extract(0);
    ASSERT_EQ(locker.Add(item), i);
    // A taken piece leaves the caller's pointer empty.
    EXPECT_EQ(item, nullptr);
  }
  TCoItem potion(*T.CoItems.Find(10005), 1), other(*T.CoItems.Find(10006), 1);
  TEnItem stone(*T.EnItems.Find(3), 1);
  EXPECT_EQ(locker.Add(potion, 2), 0);
  EXPECT_EQ(locker.Add(stone, 1), 0);
  // 23 pieces plus two counted entries make 25 entries, after which the locker takes no new
  // entries.
  EXPECT_EQ(locker.Count(), 25);

  // The locker already holds 10005, so a full locker still raises that count, 2 + 3 = 5.
  EXPECT_EQ(locker.Add(potion, 3), 0);
  EXPECT_EQ(locker.CoItemList[0].Count, 5);
  EXPECT_EQ(potion.Count, 1);  // the caller's object is untouched
  // 10006 would need a new entry, so it is refused, as are the extra equipment piece and the star
  // item below.
  EXPECT_EQ(locker.Add(other, 1), -1);
  own.Add(150001);
  auto extra = own.Extract(0);
  EXPECT_EQ(locker.Add(extra), -1);
  EXPECT_NE(extra, nullptr);  // refused: still the caller's
  TStarBeItem star(*T.StarItems.Find(501), 1, Serials.NextStarBeItemSerial());
  EXPECT_EQ(locker.Add(star, 1), -1);
  EXPECT_EQ(locker.Count(), 25);

  int64_t firstID = locker.BeItemList[0].ID;
  // Equipment is looked up by ID with type 0 in the code, counted items by the type in the code;
  // an unheld type or another category gives null.
  EXPECT_EQ(locker.GetKelItemByType(MakeItemCode(icEquipment, 0), firstID), &locker.BeItemList[0]);
  EXPECT_EQ(locker.GetKelItemByType(MakeItemCode(icConsumable, 10005), 0), &locker.CoItemList[0]);
  EXPECT_EQ(locker.GetKelItemByType(MakeItemCode(icEnhancement, 3), 0), &locker.EnItemList[0]);
  EXPECT_EQ(locker.GetKelItemByType(MakeItemCode(icConsumable, 10006), 0), nullptr);
  EXPECT_EQ(locker.GetKelItemByType(MakeItemCode(icMoney, 1), firstID), nullptr);
}

TEST_F(ItemsTest, WornSetKeepsOneItemPerPositionAndOneWeapon) {
  TBeItemList own(T, Serials);
  // own keeps ownership; the worn set holds pointers into it, so the list must outlive worn.
  for (int32_t t : {150001, 150002, 150003, 150010, 150011}) own.Add(t);
  TBeItem &coat = own[0], &suit = own[1], &trousers = own[2], &sword = own[3], &bow = own[4];
  TEquips worn;
  EXPECT_EQ(worn.GetItem(1), nullptr);

  // Equip returns the items it took off; an empty result means nothing was displaced.
  EXPECT_TRUE(worn.Equip(&coat).empty());
  EXPECT_TRUE(worn.Equip(&trousers).empty());
  EXPECT_TRUE(worn.Equip(&coat).empty());  // already worn: no change
  EXPECT_EQ(worn.InnerItems.size(), 2u);
  // The suit covers positions 1 and 2, so both come off.
  EXPECT_EQ(worn.Equip(&suit), (std::vector<TEquippableItem*>{&coat, &trousers}));
  EXPECT_EQ(worn.GetItem(1), &suit);
  EXPECT_EQ(worn.GetItem(2), &suit);
  EXPECT_EQ(worn.GetItem(3), nullptr);
  // A second weapon replaces the first even at another position.
  EXPECT_TRUE(worn.Equip(&sword).empty());
  // Only one weapon may be worn, so the bow at 0x20 displaces the sword at 0x10.
  EXPECT_EQ(worn.Equip(&bow), std::vector<TEquippableItem*>{&sword});
  // GetItem(n) looks at bit 1 << (n - 1): 1 is bit 1, 2 is bit 2, and 6 is 0x20, the bow's
  // position; 0 and 10 match no worn item.
  EXPECT_EQ(worn.GetItem(6), &bow);
  EXPECT_EQ(worn.GetItem(0), nullptr);
  EXPECT_EQ(worn.GetItem(10), nullptr);
  EXPECT_TRUE(worn.Contains(&bow));
  EXPECT_TRUE(worn.Remove(&bow));
  EXPECT_FALSE(worn.Remove(&bow));
  // Clearing only drops the pointers; the list still owns all five items.
  worn.Clear();
  EXPECT_EQ(own.Count(), 5);
}

TEST(CrystalLevel, BandsOfPrice) {
  // The band edges are 800, 2000, 6500, 13000, 20000 and 40000; negative totals give level 0.
  std::pair<int64_t, int> cases[] = {{-1, 0},    {0, 0},     {799, 0},   {800, 1},   {1999, 1},
                                     {2000, 2},  {6499, 2},  {6500, 3},  {12999, 3}, {13000, 4},
                                     {19999, 4}, {20000, 5}, {39999, 5}, {40000, 6}, {INT64_MAX, 6}};
  for (auto [total, level] : cases) EXPECT_EQ(CrystalLevelOfPrice(total), level) << total;
}

TEST_F(ItemsTest, CrystalLevelCountsKnownConsumablesOnly) {
  TItemRec recs[] = {MakeCoItemRec(10005, 7), MakeCoItemRec(10006, 1), MakeCoItemRec(55555, 100),
                     MakeEnItemRec(10005, 100), MakeTaffRec(100000), MakeCoItemRec(10007, -1000)};
  // Only consumable records whose type is in the table count: 7 × 100 + 1 × 100 = 800, level 1.
  // The unknown type, the enhancement and money records and the negative count add nothing.
  EXPECT_EQ(CrystalLevelOfItems(recs, T.CoItems), 1);  // 800: the negative count adds nothing
  TItemRec huge[] = {MakeCoItemRec(10005, INT32_MAX), MakeCoItemRec(10006, INT32_MAX)};
  // Two maximal counts at price 100 total far beyond any 32-bit range and still give level 6, so
  // the sum does not wrap.
  EXPECT_EQ(CrystalLevelOfItems(huge, T.CoItems), 6);
}

TEST(ReinforceSlot, AddsTheStonesFoundInTheTable) {
  TKelItemDB<TReinforceStoneData> stones;
  auto s = std::make_unique<TReinforceStoneData>();
  s->ItemType = 70;
  s->Atk = 5;
  s->Def = 2;
  s->Hp = 30;
  stones.Add(std::move(s));
  TReinforceSlot slot;
  EXPECT_FALSE(slot.HasStone());
  // Stone 70 sits in slots 0 and 3 and so counts twice.
  slot.Set(0, 70);
  slot.Set(3, 70);
  slot.Set(4, 71);  // unknown stone: adds nothing
  slot.Set(5, 70);  // outside the five slots: ignored
  int32_t atk = 1, def = 0, hp = 0;
  // GetReinforceValue adds to the values passed in: atk 1 + 5 + 5 = 11, def 2 + 2 = 4, hp 30 + 30
  // = 60.
  slot.GetReinforceValue(atk, def, hp, stones);
  EXPECT_EQ((std::vector<int>{atk, def, hp}), (std::vector<int>{11, 4, 60}));
  EXPECT_TRUE(slot.HasStone());
  slot.Clear();
  EXPECT_FALSE(slot.HasStone());
}

TEST(ProductList, IndexOfProductIDFindsTheFirst) {
  TProductList list;
  for (int32_t id : {5, 6, 5}) {
    auto p = std::make_unique<TProduct>();
    p->ProductID = id;
    list.Add(std::move(p));
  }
  EXPECT_EQ(list.IndexOfProductID(5), 0);
  EXPECT_EQ(list.IndexOfProductID(6), 1);
  EXPECT_EQ(list.IndexOfProductID(7), -1);
}

}  // namespace
