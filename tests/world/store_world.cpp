/*
 * Builds a small world for storage tests and fills one character with values across many stored
 * fields. The constructor fills the item tables (three equipment pieces, a potion, a gem and two
 * star items), builds two 20 by 20 fields from one map, and keeps two skill rows in SkillRows.
 * NewCharaDB wires a character database to those tables, the fields and the shared random source.
 * MakeFullCharacter then gives a character equipment, reinforcements, star items, lockers, quick
 * slots, skills, hot keys and variables that refer back to these rows, so the constructor must run
 * before any character is made.
 */
#include "world/store_world.h"

#include "world/field/field.h"
#include "world/world_env.h"

TStoreWorld::TStoreWorld() {
  auto be = [&](int32_t type, int32_t pos) {
    auto row = std::make_unique<TBeItemData>();
    row->ItemType = type;
    row->EquipPos = pos;
    Items.BeItems.Add(std::move(row));
  };
  // Each equipment piece gets its own EquipPos (1, 2 and 4), so the hat and the shirt can both be
  // worn at once in MakeFullCharacter.
  be(kHat, 1);
  be(kShirt, 2);
  be(kShoes, 4);
  auto co = std::make_unique<TCoItemData>();
  co->ItemType = kPotion;
  Items.CoItems.Add(std::move(co));
  auto en = std::make_unique<TEnItemData>();
  en->ItemType = kGem;
  Items.EnItems.Add(std::move(en));
  auto star = [&](int32_t type, bool usable, int32_t day) {
    auto row = std::make_unique<TStarItemData>();
    row->ItemType = type;
    row->Usable = usable;
    row->Day = day;
    Items.StarItems.Add(std::move(row));
  };
  // The coat is a non-usable star item with Day 7, and the candy is usable with Day 0, so both
  // kinds are present.
  star(kStarCoat, false, 7);
  star(kStarCandy, true, 0);

  TMapData map;
  map.SetSize(20, 20);
  // Only cells 1 to 18 on each axis are set, and kBlocked is set closed, so the border and that
  // one cell are not walkable.
  for (int y = 1; y < 19; ++y)
    for (int x = 1; x < 19; ++x) map.SetCell(x, y, !(x == kBlocked.X && y == kBlocked.Y));
  // Runs after every cell is set, so the centre point is computed from the final map.
  map.UpdateCenterPoint();
  for (int32_t id : {90, 91}) {
    auto row = std::make_unique<TFieldData>();
    row->ID = id;
    row->Code = "SF" + std::to_string(id);
    // Both fields share the same map, and each row is kept in FieldRows next to its field rather
    // than dropped when the loop ends.
    Fields.Add(std::make_unique<TField>(*row, map));
    FieldRows.push_back(std::move(row));
  }
  for (int32_t type : {kSkillA, kSkillB}) {
    auto row = std::make_unique<TSkillDesc2Data>();
    row->ItemType = type;
    // Skill rows go only into SkillRows, which Skills() searches; SkillRows[1] is kSkillB, the
    // skill MakeFullCharacter learns.
    SkillRows.push_back(std::move(row));
  }
}

// Each call makes a fresh environment, but character IDs come from the world's single NextID
// counter, so databases made from one world never repeat an ID; a telephone number is simply the
// number passed in.
std::unique_ptr<TCharaDB> TStoreWorld::NewCharaDB() {
  TWorldEnv env;
  env.Fields = &Fields;
  env.Items = &Items;
  env.ItemSerials = &Serials;
  env.Random = &Random;
  env.NextCharaID = [this] { return NextID++; };
  env.IssueTelNumber = [](uint16_t n) { return int32_t(n); };
  env.DefaultShout = [] { return false; };
  return std::make_unique<TCharaDB>(std::move(env));
}

TSkillLookup TStoreWorld::Skills() const {
  // Searches SkillRows in order and returns null for an unknown type; the lambda captures this, so
  // the world must outlive the lookup.
  return [this](int32_t type) -> const TSkillDesc2Data* {
    for (const auto& row : SkillRows)
      if (row->ItemType == type) return row.get();
    return nullptr;
  };
}

TChara& MakeFullCharacter(TCharaDB& charas, TStoreWorld& world, const std::string& accountID) {
  using W = TStoreWorld;
  TChara& c = charas.Add(accountID, "pbkdf2-sha256$1000$00000000000000000000000000000000$" +
                                        std::string(64, 'a'));
  TMakeCharaRec rec{"ゆき", 1234, 2, 1, 3, 4, 5, 12, 31, 4};
  c.LoadChara(rec);
  c.SetAuthType(TAuthType::atGM);
  c.Field = world.Fields.FindByID(91);
  c.SetPoint({7, 8});
  c.SaveFieldId = 91;
  c.SavePoint = {9, 10};
  c.MemoPoints[3] = {true, world.Fields.FindByID(90), {11, 12}};
  for (int32_t type : {W::kHat, W::kShirt, W::kShoes}) c.BeItemList.Add(type);
  // Slots 0 and 4 of the shirt (equipment index 1) get reinforcement values, leaving the slots
  // between them empty.
  c.BeItemList[1].ReinforceSlot.Set(0, 601);
  c.BeItemList[1].ReinforceSlot.Set(4, 605);
  c.StarBeItemList.Add(W::kStarCoat, 1);
  c.StarBeItemList.Add(W::kStarCandy, 5);
  TStarBeItem& coat = c.StarBeItemList[0];
  // The coat is marked in use with a start time and 3600 of added time, so time-limited state is
  // present to be stored.
  coat.SetUse(true);
  coat.StartTime = std::chrono::sys_days{std::chrono::year{2015} / 8 / 30} + std::chrono::hours{7};
  coat.AdditionalTime = 3600;
  coat.ReinforceSlot.Set(2, 777);
  // Equips the shirt first, then the hat with the second argument true, so the two equip paths are
  // both exercised.
  c.DoEquipByIndex(1, false);
  c.DoEquipByIndex(0, true);
  c.CoItemList.IncItem(W::kPotion, 30);
  c.EnItemList.IncItem(W::kGem, 2);
  c.Lockers[0].BeItemList.Add(W::kHat);
  c.Lockers[0].CoItemList.IncItem(W::kPotion, 4);
  c.Lockers[5].EnItemList.IncItem(W::kGem, 9);
  // Quick slots refer to items by kind: the shoes by their item ID, the potion by its type, the
  // candy by its star item ID, and slot 9 by kind alone.
  c.QuickSlots[0] = {2, c.BeItemList[2].ID, 0, 0};
  c.QuickSlots[1] = {3, 0, W::kPotion, 0};
  c.QuickSlots[4] = {105, c.StarBeItemList[1].ID, 0, 0};
  c.QuickSlots[9] = {7, 0, 0, 0};
  c.SetLevel(12);
  c.Exp = 345;
  for (int w = 1; w <= 4; ++w) {
    c.DexLevel[w] = 10 + w;
    c.DexExp[w] = 100 * w;
  }
  c.Grade = 3;
  c.SetTitleID(17);
  c.SkillPoint = 6;
  c.Taff = 12345678901234;
  c.ShopPoint = 4321;
  // Learns kSkillB and places it on hot key page 0, while kSkillA appears only on a hot key of
  // page 3 without being learned.
  c.SkillList.push_back(world.SkillRows[1].get());
  c.SkillHotKey[0][0] = W::kSkillB;
  c.SkillHotKey[3][8] = W::kSkillA;
  c.SetTagType(5);
  c.ShowPicket = true;
  // Holds markup characters and double quotes, so any text format used to store it must escape
  // them.
  c.Contents = "売ります <安い> & \"早い\"";
  c.Denied = true;
  c.SetNick("写真部");
  c.Variables.Add("quest.step", "3");
  c.Variables.Add("greeting", "こんにちは");
  return c;
}
