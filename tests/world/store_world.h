// A small world for the store tests: two fields (90 and 91), a few item, star item and skill
// definitions with the counters and random source they need, and an account list using them.
#pragma once

#include <memory>
#include <vector>

#include "base/random.h"
#include "data/field_data.h"
#include "data/items/item_tables.h"
#include "data/map_data.h"
#include "data/skill_data.h"
#include "world/accounts/chara_db.h"
#include "world/accounts/chara_document.h"
#include "world/field/field_list.h"

struct TStoreWorld {
  // Item types of the tables.
  static constexpr int32_t kHat = 101, kShirt = 102, kShoes = 103;
  static constexpr int32_t kPotion = 201, kGem = 301;
  static constexpr int32_t kStarCoat = 401, kStarCandy = 402;  // timed piece; stacking goods
  static constexpr int32_t kSkillA = 501, kSkillB = 502;
  // A blocked cell of field 91; the fields are 20 x 20 with the outer ring blocked.
  static constexpr TMapPoint kBlocked{5, 5};

  TStoreWorld();

  // A new account list on this world (loading into a second list shows what survives).
  std::unique_ptr<TCharaDB> NewCharaDB();
  TSkillLookup Skills() const;

  TItemTables Items;
  TItemSerials Serials;
  TRandom Random{1};
  std::vector<std::unique_ptr<TFieldData>> FieldRows;
  TFieldList Fields;
  std::vector<std::unique_ptr<TSkillDesc2Data>> SkillRows;
  int32_t NextID = 256;
};

// A character with something in every part of the document.
TChara& MakeFullCharacter(TCharaDB& charas, TStoreWorld& world, const std::string& accountID);
