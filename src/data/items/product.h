// The item shop's products: TProduct with its star items (TProductItem), and TProductList, which
// owns them in the order of the product file. Loaded at start-up; read under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct TProductItem {
  int32_t ItemType = 0;  // a star item type
  int32_t Count = 0;
};

enum TProductPriceType : int32_t {
  ptShopPoint = 0,  // paid with the character's shop points
  ptTaff = 1,       // paid with money
};

struct TProduct {
  int32_t ProductID = 0;
  int64_t ProductPrice = 0;
  int32_t DisplayOption = 0;  // passed to the client
  int32_t PriceType = 0;      // a TProductPriceType; other values are refused at purchase
  std::vector<TProductItem> ItemList;
};

class TProductList {
 public:
  int Count() const { return int(FItems.size()); }
  TProduct& operator[](int index) { return *FItems.at(index); }
  const TProduct& operator[](int index) const { return *FItems.at(index); }
  const std::vector<std::unique_ptr<TProduct>>& Items() const { return FItems; }

  TProduct& Add(std::unique_ptr<TProduct> product) { return *FItems.emplace_back(std::move(product)); }
  void Clear() { FItems.clear(); }
  // First product with that ID, or -1.
  int IndexOfProductID(int32_t productID) const;

 private:
  std::vector<std::unique_ptr<TProduct>> FItems;
};
