/*
 * Gives the field table its column map and its ID lookups, which pass the loaded rows and the ID
 * member to the shared key-search helpers.
 */
#include "data/field_data.h"

#include "data/table_lookup.h"

const TColumnList<TFieldData>& TFieldData::Columns() {
  using T = TFieldData;
  // Columns 0 to 5 fill the members in declaration order; the list is built once, on the first
  // call.
  static const TColumnList<T> columns = {Bind(0, &T::ID),          Bind(1, &T::Code),        Bind(2, &T::Name),
                                         Bind(3, &T::IsHuntField), Bind(4, &T::HuntFieldID), Bind(5, &T::BGM)};
  return columns;
}

int TFieldDB::IndexOf(int32_t id) const { return IndexOfKey(FItems, &TFieldData::ID, id); }

const TFieldData* TFieldDB::Find(int32_t id) const { return FindByKey(FItems, &TFieldData::ID, id); }
