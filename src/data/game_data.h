// TGameData: the owner of every game-data holder that the loading sequence fills (item, attack,
// skill, monster, episode and field tables, the map database, the shop's products, the status
// table, the music and sound lists). Created empty by the host before LoadDatabase and kept until
// shutdown; read-only after loading (under the global lock or from the frame loop).
#pragma once

#include <vector>

#include "data/episode_data.h"
#include "data/field_data.h"
#include "data/items/item_tables.h"
#include "data/items/product.h"
#include "data/kel_db.h"
#include "data/map_db.h"
#include "data/monster_data.h"
#include "data/skill_data.h"
#include "data/sound_list.h"
#include "data/status_table.h"

class TGameData {
 public:
  TGameData() = default;
  TGameData(const TGameData&) = delete;
  TGameData& operator=(const TGameData&) = delete;

  TStatusTable StatusTable;
  TItemTables Items;  // handed to the world's item lists and item rules
  TKelItemDB<TAtkWeaponData> AtkWeapons;
  TKelItemDB<TSkillDescData> Skills;
  TKelItemDB<TSkillDesc2Data> SkillLevels;
  TProductList Products;
  TBasicMonsterDB BasicMonsters;
  THuntMonsterDB HuntMonsters;
  TEpisodeMonsterDB EpisodeMonsters;
  TMapDB Maps;
  TEpisodeDB Episodes;
  TFieldDB Fields;
  // The field rows that became world fields, in file order: a row whose code begins with "SF",
  // "HF" or "LW" and whose map exists (and which the world's field factory accepted, when one
  // is plugged in).
  std::vector<const TFieldData*> WorldFieldRows;
  TSoundList BgmList;
  TSoundList SoundList;
};
