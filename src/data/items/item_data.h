// The item definition rows, one class per item table under db/ (equipment, consumables,
// enhancement items, the two star item tables, reinforce stones), with their column bindings.
// Rows are owned by their TKelItemDB; read-only after loading.
#pragma once

#include <cstdint>

#include "data/kel_db.h"
#include "data/kel_item_data.h"

// db/BeItemType.txt
struct TBeItemData : TKelItemData {
  int32_t Attr = 0;
  int32_t EquipPos = 0;  // bit mask, bit 0 = position 1
  int32_t WeaponType = 0;  // 0 = not a weapon
  int32_t Sex = 0;
  int32_t School = 0;
  int32_t Attack = 0;
  int32_t Skill = 0;
  static const TColumnList<TBeItemData>& Columns();
};

// db/CoItemType.txt
struct TCoItemData : TKelItemData {
  int32_t Attr = 0;
  int32_t UseType = 0;
  bool Quick = false;
  int32_t Price = 0;
  static const TColumnList<TCoItemData>& Columns();
};

// db/EnItemType.txt
struct TEnItemData : TKelItemData {
  int32_t UseType = 0;
  int32_t Attr = 0;
  int32_t Grade = 0;
  int32_t Price = 0;
  static const TColumnList<TEnItemData>& Columns();
};

// db/ByulItemBeType.txt: the equipment side of star items.
struct TStarBeItemData : TKelItemData {
  int32_t EquipPos = 0;
  int32_t Attack = 0;
  int32_t WeaponType = 0;
  int32_t Skill = 0;
  static const TColumnList<TStarBeItemData>& Columns();
};

// db/ByulItemType.txt: star items as sold.
struct TStarItemData : TKelItemData {
  int32_t Attr = 0;
  int32_t Count = 0;
  int32_t Day = 0;  // lifetime in days once used; 0 = no time limit
  int32_t BeType = 0;
  bool Usable = false;
  int32_t Sex = 0;
  int32_t School = 0;
  int32_t Effect = 0;
  // Set after loading by LinkStarItems; not a column.
  const TStarBeItemData* BeItemData = nullptr;

  // Stacks and has no clock: a usable item without a lifetime.
  bool IsCoItem() const { return Usable && Day == 0; }
  static const TColumnList<TStarItemData>& Columns();
};

// db/ReinforceStone.txt
struct TReinforceStoneData : TKelItemData {
  int32_t Grade = 0;
  int32_t Level = 0;
  int32_t Hp = 0;
  int32_t Atk = 0;
  int32_t Def = 0;
  int32_t ExpandGauge = 0;
  int32_t WeaponType = 0;
  int32_t EquipPos = 0;
  static const TColumnList<TReinforceStoneData>& Columns();
};

// Links every worn star item (Usable false) to the equipment row of type BeType; rows without a
// match keep no link.
void LinkStarItems(TKelItemDB<TStarItemData>& starItems,
                   const TKelItemDB<TStarBeItemData>& starBeItems);
