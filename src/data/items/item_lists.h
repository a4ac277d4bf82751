// The owning item lists of a character or locker: equipment (TBeItemList), consumables and
// enhancement items with one counted entry per type (TCoItemList, TEnItemList), and star items
// (TStarBeItemList). Removing an item frees it. Used under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/items/item_serials.h"
#include "data/items/item_tables.h"
#include "data/items/kel_item.h"

// Shared part of the lists. Definitions are looked up in the tables given at construction, which
// outlive the list.
template <class TItem>
class TOwnedItemList {
 public:
  explicit TOwnedItemList(const TItemTables& tables) : FTables(&tables) {}
  TOwnedItemList(const TOwnedItemList&) = delete;
  TOwnedItemList& operator=(const TOwnedItemList&) = delete;

  int Count() const { return int(FItems.size()); }
  TItem& operator[](int index) { return *FItems.at(index); }
  const TItem& operator[](int index) const { return *FItems.at(index); }
  const std::vector<std::unique_ptr<TItem>>& Items() const { return FItems; }

  // First entry of that type, or -1.
  int IndexOfItemType(int32_t itemType) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (FItems[i]->GetItemType() == itemType) return int(i);
    }
    return -1;
  }
  // Position of this very object, or -1.
  int IndexOf(const TItem* item) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
      if (FItems[i].get() == item) return int(i);
    }
    return -1;
  }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  // Takes the entry out of the list without freeing it (for moving it elsewhere).
  std::unique_ptr<TItem> Extract(int index) {
    std::unique_ptr<TItem> item = std::move(FItems.at(index));
    FItems.erase(FItems.begin() + index);
    return item;
  }
  void Clear() { FItems.clear(); }
  // The definitions this list makes and checks its items by.
  const TItemTables& Tables() const { return *FTables; }

 protected:
  int Append(std::unique_ptr<TItem> item) {
    FItems.push_back(std::move(item));
    return int(FItems.size()) - 1;
  }
  // For items that carry a count. Index -1 or a value of 0 returns the index unchanged.
  // Otherwise subtracts; an entry whose count reaches 0 or less is deleted and -1 returned.
  int DecCountByIndex(int index, int32_t decValue) {
    if (index == -1 || decValue == 0) return index;
    TItem& item = (*this)[index];
    item.Count -= decValue;
    if (item.Count <= 0) {
      Delete(index);
      return -1;
    }
    return index;
  }

  std::vector<std::unique_ptr<TItem>> FItems;

 private:
  const TItemTables* FTables;
};

// New equipment is numbered from `serials`, which outlive the list.
class TBeItemList : public TOwnedItemList<TBeItem> {
 public:
  TBeItemList(const TItemTables& tables, IItemSerials& serials) : TOwnedItemList(tables), FSerials(&serials) {}

  // Appends the item; nullptr gives -1. Returns the new index.
  int Add(std::unique_ptr<TBeItem> item);
  // Creates a new instance of that equipment type; -1 when the type is not in the table.
  int Add(int32_t itemType);
  int IndexOfItemID(int64_t itemID) const;

 private:
  IItemSerials* FSerials;
};

// Consumables and enhancement items: one entry per type holding a count.
template <class TItem, class TData>
class TCountedItemList : public TOwnedItemList<TItem> {
 public:
  using TOwnedItemList<TItem>::TOwnedItemList;

  // A value of 0 gives -1 and changes nothing. An existing entry of the type is changed by the
  // value (a negative value lowers it without deleting it); otherwise a new entry is made from the
  // table (-1 when the type is not there, or when the value is negative). Returns the index.
  int IncItem(int32_t itemType, int32_t incValue) {
    if (incValue == 0) return -1;
    int index = this->IndexOfItemType(itemType);
    if (index >= 0) {
      this->FItems[index]->Inc(incValue);
      return index;
    }
    const TData* data = FindData(itemType);
    if (!data || incValue < 0) return -1;
    return this->Append(std::make_unique<TItem>(*data, incValue));
  }

  // Index -1 or a value of 0 returns the index unchanged. Otherwise subtracts; an entry whose
  // count reaches 0 or less is deleted and -1 returned, else the index.
  int DecItemByIndex(int index, int32_t decValue) { return this->DecCountByIndex(index, decValue); }

 protected:
  virtual const TData* FindData(int32_t itemType) const = 0;
};

class TCoItemList : public TCountedItemList<TCoItem, TCoItemData> {
 public:
  using TCountedItemList::TCountedItemList;
  int DecItem(int32_t itemType, int32_t decValue) {
    return DecItemByIndex(IndexOfItemType(itemType), decValue);
  }

 protected:
  const TCoItemData* FindData(int32_t itemType) const override {
    return Tables().CoItems.Find(itemType);
  }
};

class TEnItemList : public TCountedItemList<TEnItem, TEnItemData> {
 public:
  using TCountedItemList::TCountedItemList;
  // Unlike consumables, a value of 0 or an absent type gives -1.
  int DecItem(int32_t itemType, int32_t decValue) {
    int index = IndexOfItemType(itemType);
    if (index < 0 || decValue == 0) return -1;
    return DecItemByIndex(index, decValue);
  }

 protected:
  const TEnItemData* FindData(int32_t itemType) const override {
    return Tables().EnItems.Find(itemType);
  }
};

// New star items are numbered from `serials`, which outlive the list.
class TStarBeItemList : public TOwnedItemList<TStarBeItem> {
 public:
  TStarBeItemList(const TItemTables& tables, IItemSerials& serials) : TOwnedItemList(tables), FSerials(&serials) {}

  // -1 when the type is not in the star item table or the count is 0. A stacking item joins an
  // existing entry of its type; otherwise a new instance is appended, with the count for a
  // stacking item (refused when negative) and 1 for a timed piece, whatever the count says.
  int Add(int32_t itemType, int32_t count);
  // As for consumables.
  int DecItemByIndex(int index, int32_t decValue) { return DecCountByIndex(index, decValue); }
  int IndexOfItemID(int64_t itemID) const;

 private:
  IItemSerials* FSerials;
};
