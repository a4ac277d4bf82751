// Rows of the field table (db/Field.txt): a field's ID, its code (the map's name in db/map.db and
// the folder of its score files), name, hunt settings and music. Owned by TFieldDB in TGameData;
// read-only after loading, shared by every field made from a row.
#pragma once

#include <string>

#include "data/column_binding.h"
#include "data/kel_db.h"

struct TFieldData {
  int32_t ID = 0;
  std::string Code;
  std::string Name;
  bool IsHuntField = false;
  int32_t HuntFieldID = 0;
  int32_t BGM = 0;

  static const TColumnList<TFieldData>& Columns();
};

class TFieldDB : public TKelDB<TFieldData> {
 public:
  // Index of the first row with that ID, or -1.
  int IndexOf(int32_t id) const;
  const TFieldData* Find(int32_t id) const;
};
