// A purchase at the item shop: the rule that charges a product's price in shop points or money
// and gives its star items. A free function over the character; under the global lock.
#pragma once

#include <cstdint>

#include "protocol/messages/star_shop_packets.h"

class TChara;
class TProductList;

struct TItemShopPurchase {
  int16_t EC = 0;
  TProductPurchase Purchase;  // what the answer shows, on success
  // A star item the character already had grew: the client learns it from its play information.
  bool StackChanged = false;
};

// Buys the product `productID` on `today` (yyyymmdd). A product must give what it names: every
// item known to the star item table with a count the list takes, at a price that is not
// negative; otherwise, or when the price cannot be paid, nothing changes and the code says why.
TItemShopPurchase BuyProduct(TChara& chara, const TProductList& products, int32_t productID, int32_t today);
