// TKelItemData: the base of every table row looked up by an item type (item, weapon and skill
// tables). Rows are owned by their TKelItemDB and read-only after loading.
#pragma once

#include <cstdint>

#include "data/column_binding.h"

struct TKelItemData {
  int32_t ItemType = 0;

  virtual ~TKelItemData() = default;

  static const TColumnList<TKelItemData>& Columns() {
    static const TColumnList<TKelItemData> columns = {Bind(0, &TKelItemData::ItemType)};
    return columns;
  }
};
