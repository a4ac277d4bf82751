/*
 * Item-shop purchases run in three steps: the product is first checked as deliverable, then paid
 * in shop points or money, then its star items are added to the character's star list. Because the
 * check comes before payment, a product that could not be handed over never costs anything. The
 * purchase record gathers what the client is shown. Items that merge into a stack the character
 * already holds are reported by a flag rather than listed.
 */
#include "world/dealings/item_shop.h"

#include <limits>

#include "data/items/item_tables.h"
#include "data/items/product.h"
#include "protocol/result_codes.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

namespace {

bool Sellable(const TChara& chara, const TProduct& product) {
  if (product.ProductPrice < 0 || product.ItemList.empty()) return false;
  const TItemTables& tables = chara.StarBeItemList.Tables();
  for (const TProductItem& item : product.ItemList) {
    const TStarItemData* data = tables.StarItems.Find(item.ItemType);
    if (!data || item.Count < 1) return false;
    if (!data->IsCoItem()) continue;
    int held = chara.StarBeItemList.IndexOfItemType(item.ItemType);
    // Only counted star items merge with a held entry, so only they can push a count past the
    // 32-bit ceiling. Other kinds are not checked for overflow.
    if (held >= 0 && item.Count > int64_t(std::numeric_limits<int32_t>::max()) - chara.StarBeItemList[held].Count)
      return false;
  }
  return true;
}

// Pays the price by the product's kind of price: the code of the refusal, or success.
int16_t Pay(TChara& chara, const TProduct& product) {
  switch (product.PriceType) {
    case ptShopPoint:
      if (int64_t(chara.ShopPoint) < product.ProductPrice) return kEcShopPointsShort;
      // The price was compared in 64 bits and is at most the 32-bit point balance here, so
      // narrowing it keeps its value.
      chara.ShopPoint -= int32_t(product.ProductPrice);
      return kEcSuccess;
    case ptTaff:
      return chara.TakeTaff(product.ProductPrice) ? kEcSuccess : kEcMoneyShort;
    default:
      return kEcUnknownPriceType;
  }
}

}  // namespace

TItemShopPurchase BuyProduct(TChara& chara, const TProductList& products, int32_t productID, int32_t today) {
  int at = products.IndexOfProductID(productID);
  if (at < 0 || !Sellable(chara, products[at])) return {kEcNoSuchProduct};
  const TProduct& product = products[at];
  TItemShopPurchase result{Pay(chara, product)};
  if (result.EC != kEcSuccess) return result;
  result.Purchase = {product.ProductID, product.ProductPrice, chara.ShopPoint, product.PriceType, {}, today};
  for (const TProductItem& item : product.ItemList) {
    int before = chara.StarBeItemList.Count();
    int index = chara.StarBeItemList.Add(item.ItemType, item.Count);
    if (index < 0) continue;
    // If the list size is unchanged after Add, the item joined an existing counted stack.
    // Otherwise a new entry was made, and it is listed in the answer.
    if (chara.StarBeItemList.Count() == before && chara.StarBeItemList[index].IsCoItem()) result.StackChanged = true;
    else result.Purchase.NewItems.push_back(StarItemInfoOf(chara.StarBeItemList[index]));
  }
  chara.MarkModified();
  return result;
}
