// TFieldList: the world's fields, created at start-up from the field table and kept until the
// server stops (episode instances keep lists of their own). Owns its fields; used under the
// global lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/field/field.h"

class TFieldList {
 public:
  TField& Add(std::unique_ptr<TField> field) { return *FItems.emplace_back(std::move(field)); }
  // Linear; -1 when absent.
  int IndexOfID(int32_t id) const;
  TField* FindByID(int32_t id) const;
  // "Unknown Field" for an ID that is not in the list.
  std::string GetNameByID(int32_t id) const;

  size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  TField& operator[](size_t i) const { return *FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TField>> FItems;
};
