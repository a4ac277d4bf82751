/*
 * Implements the list operations that need the tables or the serial counters. Equipment and star
 * items made from a type take a new number from the list's IItemSerials. Lookups by instance ID
 * are linear scans that return the first match.
 */
#include "data/items/item_lists.h"

namespace {

template <class TItem>
int IndexOfID(const std::vector<std::unique_ptr<TItem>>& items, int64_t itemID) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->ID == itemID) return int(i);
  }
  return -1;
}

}  // namespace

int TBeItemList::Add(std::unique_ptr<TBeItem> item) {
  if (!item) return -1;
  return Append(std::move(item));
}

int TBeItemList::Add(int32_t itemType) {
  const TBeItemData* data = Tables().BeItems.Find(itemType);
  if (!data) return -1;
  // The serial is drawn only after the type is found, so a failed Add uses up no number.
  return Append(std::make_unique<TBeItem>(*data, FSerials->NextBeItemSerial()));
}

int TBeItemList::IndexOfItemID(int64_t itemID) const { return IndexOfID(FItems, itemID); }

int TStarBeItemList::Add(int32_t itemType, int32_t count) {
  const TStarItemData* data = Tables().StarItems.Find(itemType);
  if (!data || count == 0) return -1;
  // A stacking item joins its existing entry, where a negative count lowers it without deleting
  // it, even to 0 or below. A new entry needs a positive count.
  if (data->IsCoItem()) {
    int index = IndexOfItemType(itemType);
    if (index >= 0) {
      FItems[index]->Count += count;
      return index;
    }
    if (count < 0) return -1;
    return Append(std::make_unique<TStarBeItem>(*data, count, FSerials->NextStarBeItemSerial()));
  }
  // A timed piece is always made with count 1, so each piece has its own serial and its own clock.
  return Append(std::make_unique<TStarBeItem>(*data, 1, FSerials->NextStarBeItemSerial()));
}

int TStarBeItemList::IndexOfItemID(int64_t itemID) const { return IndexOfID(FItems, itemID); }
