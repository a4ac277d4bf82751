/*
 * Finds fields by ID with a linear scan. FindByID and GetNameByID both go through IndexOfID, so
 * when IDs repeat, the field added earliest wins.
 */
#include "world/field/field_list.h"

int TFieldList::IndexOfID(int32_t id) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ID() == id) return int(i);
  return -1;
}

TField* TFieldList::FindByID(int32_t id) const {
  int index = IndexOfID(id);
  return index < 0 ? nullptr : FItems[index].get();
}

std::string TFieldList::GetNameByID(int32_t id) const {
  TField* field = FindByID(id);
  return field ? field->Name() : "Unknown Field";
}
