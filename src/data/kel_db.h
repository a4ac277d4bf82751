// TKelDB<T>: an owned list of rows read from one db/*.txt table, in file order, each row's fields
// filled through its class's column list; TKelItemDB<T> adds the look-up by item type.
// Loaded on the start-up thread, read-only afterwards (under the global lock or from the frame loop).
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/column_binding.h"
#include "data/kel_item_data.h"
#include "data/text_table.h"

template <TableRow T>
class TKelDB {
 public:
  TKelDB() = default;
  TKelDB(const TKelDB&) = delete;
  TKelDB& operator=(const TKelDB&) = delete;
  virtual ~TKelDB() = default;

  // Appends one row per data line of the file (the list is not cleared first). A missing file
  // throws TDBLoadError; a cell that does not convert, or a line too short for a bound column,
  // logs "<index>行目でエラー (<file>)" and leaves that field at its initial value.
  void LoadFromFile(const std::filesystem::path& fileName) {
    std::string text = ReadTableFile(fileName);
    const TColumnList<T>& columns = T::Columns();
    std::vector<std::string_view> lines = SplitTableLines(text);
    FItems.reserve(FItems.size() + lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsTableComment(lines[i])) continue;
      std::vector<std::string> cells = SplitTableCells(lines[i]);
      auto row = std::make_unique<T>();
      for (const TColumn<T>& column : columns) {
        bool stored = column.Column >= 0 && size_t(column.Column) < cells.size() &&
                      column.Store(*row, cells[column.Column]);
        if (!stored) LogTableLineError(int(i), fileName);
      }
      FItems.push_back(std::move(row));
    }
  }

  int Count() const { return int(FItems.size()); }
  T& operator[](int index) { return *FItems.at(index); }
  const T& operator[](int index) const { return *FItems.at(index); }

  T& Add(std::unique_ptr<T> row) { return *FItems.emplace_back(std::move(row)); }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  void Clear() { FItems.clear(); }

  const std::vector<std::unique_ptr<T>>& Items() const { return FItems; }

 protected:
  std::vector<std::unique_ptr<T>> FItems;
};

template <class T>
  requires std::derived_from<T, TKelItemData>
class TKelItemDB : public TKelDB<T> {
 public:
  // Index of the first row of that item type, or -1 (a linear scan in file order).
  int IndexOf(int32_t itemType) const {
    for (size_t i = 0; i < this->FItems.size(); ++i) {
      if (this->FItems[i]->ItemType == itemType) return int(i);
    }
    return -1;
  }
  // The first row of that item type, or nullptr.
  const T* Find(int32_t itemType) const {
    int index = IndexOf(itemType);
    return index < 0 ? nullptr : this->FItems[index].get();
  }
};
