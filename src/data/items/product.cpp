/*
 * Looks up shop products by ID with a linear scan.
 */
#include "data/items/product.h"

int TProductList::IndexOfProductID(int32_t productID) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->ProductID == productID) return int(i);
  }
  return -1;
}
