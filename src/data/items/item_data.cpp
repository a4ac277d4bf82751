/*
 * Builds the column map for each item definition row type by handing its own bindings to
 * WithBaseColumns with the TKelItemData base. It also links worn star items to their equipment
 * rows. That link needs both star tables filled first, because rows of one are looked up in the
 * other.
 */
#include "data/items/item_data.h"

const TColumnList<TBeItemData>& TBeItemData::Columns() {
  // As a function-local static, the list is built on first use, and the same list is returned to
  // every later caller.
  static const auto columns = WithBaseColumns<TBeItemData, TKelItemData>({
      Bind(4, &TBeItemData::Attr),
      Bind(6, &TBeItemData::EquipPos),
      Bind(8, &TBeItemData::WeaponType),
      Bind(10, &TBeItemData::Sex),
      Bind(11, &TBeItemData::School),
      Bind(12, &TBeItemData::Attack),
      Bind(13, &TBeItemData::Skill),
  });
  return columns;
}

const TColumnList<TCoItemData>& TCoItemData::Columns() {
  // Price is what CrystalLevelOfItems multiplies by a record's count.
  static const auto columns = WithBaseColumns<TCoItemData, TKelItemData>({
      Bind(4, &TCoItemData::Attr),
      Bind(6, &TCoItemData::UseType),
      Bind(7, &TCoItemData::Quick),
      Bind(8, &TCoItemData::Price),
  });
  return columns;
}

const TColumnList<TEnItemData>& TEnItemData::Columns() {
  // In this table UseType comes before Attr (columns 5 and 6), the reverse of the consumable
  // table.
  static const auto columns = WithBaseColumns<TEnItemData, TKelItemData>({
      Bind(5, &TEnItemData::UseType),
      Bind(6, &TEnItemData::Attr),
      Bind(7, &TEnItemData::Grade),
      Bind(8, &TEnItemData::Price),
  });
  return columns;
}

const TColumnList<TStarBeItemData>& TStarBeItemData::Columns() {
  // The star equipment table has its own layout: EquipPos is at column 2 and Attack at column 4,
  // not the equipment table's columns.
  static const auto columns = WithBaseColumns<TStarBeItemData, TKelItemData>({
      Bind(2, &TStarBeItemData::EquipPos),
      Bind(4, &TStarBeItemData::Attack),
      Bind(5, &TStarBeItemData::WeaponType),
      Bind(6, &TStarBeItemData::Skill),
  });
  return columns;
}

const TColumnList<TStarItemData>& TStarItemData::Columns() {
  // BeType is the key that LinkStarItems looks up in the star equipment table, and Usable decides
  // whether a row is linked at all.
  static const auto columns = WithBaseColumns<TStarItemData, TKelItemData>({
      Bind(4, &TStarItemData::Attr),
      Bind(5, &TStarItemData::Count),
      Bind(6, &TStarItemData::Day),
      Bind(8, &TStarItemData::BeType),
      Bind(9, &TStarItemData::Usable),
      Bind(10, &TStarItemData::Sex),
      Bind(11, &TStarItemData::School),
      Bind(13, &TStarItemData::Effect),
  });
  return columns;
}

const TColumnList<TReinforceStoneData>& TReinforceStoneData::Columns() {
  // The stone's columns reach 31; the numbers between the listed ones map to no member.
  static const auto columns = WithBaseColumns<TReinforceStoneData, TKelItemData>({
      Bind(3, &TReinforceStoneData::Grade),
      Bind(4, &TReinforceStoneData::Level),
      Bind(13, &TReinforceStoneData::Hp),
      Bind(15, &TReinforceStoneData::Atk),
      Bind(16, &TReinforceStoneData::Def),
      Bind(26, &TReinforceStoneData::ExpandGauge),
      Bind(30, &TReinforceStoneData::WeaponType),
      Bind(31, &TReinforceStoneData::EquipPos),
  });
  return columns;
}

void LinkStarItems(TKelItemDB<TStarItemData>& starItems,
                   const TKelItemDB<TStarBeItemData>& starBeItems) {
  for (const auto& row : starItems.Items()) {
    // Usable rows are skipped, so their BeItemData stays nullptr, and then the TStarBeItem
    // equipment getters return 0.
    if (!row->Usable) row->BeItemData = starBeItems.Find(row->BeType);
  }
}
