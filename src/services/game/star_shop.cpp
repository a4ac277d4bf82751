// The school session's handlers of the item shop and of star items: the shop dialogue and
// product list, purchases, tag items, putting on and taking off timed pieces with their clocks,
// renewal and stone extraction.
#include <ctime>
#include <limits>
#include <set>

#include "data/game_data.h"
#include "places/game_world.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/star_shop_packets.h"
#include "protocol/result_codes.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/dealings/item_dealings.h"
#include "world/dealings/item_shop.h"

namespace {

// Item types 4201 through 4207, both ends included, are the tag items MsgGameByulItemUseReq
// accepts.
constexpr int32_t kFirstTagItem = 4201;
constexpr int32_t kLastTagItem = 4207;

// The local date as one number. tm_year counts from 1900 and tm_mon from 0, so year Y, month M,
// day D gives Y*10000 + M*100 + D, which grows with each later day. localtime_r fills the local
// struct rather than a shared one.
int32_t Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

void TSchoolSession::MsgGameByulShopBeginReq() {
  Chara();
  // The begin and end answers carry nothing but their message IDs.
  SendPacket(MakePacket<TMsgGameByulShopAns>(idTMsgGameByulShopBeginAns));
}

void TSchoolSession::MsgGameByulShopEndReq() {
  Chara();
  SendPacket(MakePacket<TMsgGameByulShopAns>(idTMsgGameByulShopEndAns));
}

void TSchoolSession::MsgGameByulChargeReq() { SendPacket(MakePacket<TMsgGameByulChargeAns>(Chara().ShopPoint)); }

void TSchoolSession::MsgGameByulProductListReq() {
  Chara();
  std::vector<TProductInfo> list;
  // Lists every product in the game data's table, in its order, each as ID, price, display option
  // and price type.
  for (const auto& p : World().Data().Products.Items())
    list.push_back({p->ProductID, p->ProductPrice, p->DisplayOption, p->PriceType});
  SendPacket(MakePacket<TMsgGameByulProductListAns>(list));
}

void TSchoolSession::MsgGameByulPresentNewReq() {
  Chara();
  // Gifts and the histories are answered with empty lists.
  SendPacket(MakePacket<TMsgGameByulEmptyListAns>(idTMsgGameByulReceivedProductPresentNewAns));
}

void TSchoolSession::MsgGameByulPresentHistoryReq() {
  Chara();
  SendPacket(MakePacket<TMsgGameByulEmptyListAns>(idTMsgGameByulReceivedProductPresentHistoryAns));
}

void TSchoolSession::MsgGameByulHistoryReq() {
  Chara();
  SendPacket(MakePacket<TMsgGameByulHistoryAns>());
}

void TSchoolSession::MsgGameByulProductBuyReq() {
  TChara& chara = Chara();
  auto request = ReadRequest<TProductBuyRequest>(FRecvBuf);
  TItemShopPurchase result = BuyProduct(chara, World().Data().Products, request.ProductID, Today());
  // A failure answers with its code alone. A success sends the purchase, then a full character
  // notice when StackChanged, so the client receives the inventory again.
  if (result.EC != kEcSuccess) return SendPacket(MakePacket<TMsgGameByulProductBuyAns>(result.EC));
  SendPacket(MakePacket<TMsgGameByulProductBuyAns>(result.Purchase));
  if (result.StackChanged)
    SendPacket(MakePacket<TMsgGameCharInfoNtf>(PlayInfoOf(chara), InventoryOf(chara), EffectInfoOf(chara), chara.Dir()));
}

void TSchoolSession::MsgGameByulItemUseReq() {
  TChara& chara = Chara();
  int64_t itemID = ReadRequest<TStarItemTarget>(FRecvBuf).ItemID;
  int index = chara.StarBeItemList.IndexOfItemID(itemID);
  // Refused unless the item is in the star list with a type from 4201 to 4207. Only the sender
  // hears a failure, while a success goes to the whole area with the item's effect.
  if (index < 0 || chara.StarBeItemList[index].GetItemType() < kFirstTagItem ||
      chara.StarBeItemList[index].GetItemType() > kLastTagItem) {
    SendPacket(MakePacket<TMsgGameByulItemUseAns>(kEcStarItemUseFailed, chara.ID, itemID, 0));
    return;
  }
  const TStarItemData& data = *chara.StarBeItemList[index].Data;
  chara.SendPacketToArea(MakePacket<TMsgGameByulItemUseAns>(0, chara.ID, itemID, data.Effect), nullptr);
  chara.StarBeItemList.DecItemByIndex(index, 1);
  chara.SetTagType(data.BeType);
  chara.MarkModified();
}

void TSchoolSession::MsgGameEquipByulBeItemReq() {
  TChara& chara = Chara();
  TStarBeItem* item = chara.EquipStarItem(ReadRequest<TStarItemTarget>(FRecvBuf).ItemID);
  // Nothing is answered for a piece that is missing, already in use or out of time. The start
  // notice gives whole minutes, rounded down, so 150 seconds shows 2.
  if (!item || item->Use() || item->RemainTimeInSecond() <= 0) return;
  item->SetUse(true);
  chara.MarkModified();
  SendPacket(MakePacket<TMsgGameUseByulBeItemStartNtf>(item->ID, int32_t(item->RemainTimeInSecond() / 60)));
}

void TSchoolSession::MsgGameStripByulBeItemReq() {
  TChara& chara = Chara();
  TStarBeItem* item = chara.StripStarItem(ReadRequest<TStarItemTarget>(FRecvBuf).ItemID);
  // Only a worn piece whose clock reads exactly 0 is ended here; any other strip sends nothing.
  if (!item || !item->Use() || item->RemainTimeInSecond() != 0) return;
  SendPacket(MakePacket<TMsgGameUseByulBeItemEndNtf>(item->ID));
  // An expired piece is destroyed, unless stones are set in it: those can still be extracted.
  if (!item->HasReinforceStone()) chara.StarBeItemList.Delete(chara.StarBeItemList.IndexOf(item));
  chara.MarkModified();
}

void TSchoolSession::MsgGameRenewByulBeItemReq() {
  TChara& chara = Chara();
  auto request = ReadRequest<TRenewStarItemRequest>(FRecvBuf);
  int kept = chara.StarBeItemList.IndexOfItemID(request.KeptID);
  int used = chara.StarBeItemList.IndexOfItemID(request.UsedID);
  // Two different pieces, the one used up not worn.
  if (kept < 0 || used < 0 || kept == used || IsEquipped(chara, chara.StarBeItemList[used])) {
    SendPacket(MakePacket<TMsgGameRenewByulBeItemAns>(kEcStarItemNotFound, 0, 0, 0));
    return;
  }
  TStarBeItem& keep = chara.StarBeItemList[kept];
  int64_t added = chara.StarBeItemList[used].RemainTimeInSecond();
  // Saturates the int64 sum at the int32 bounds instead of letting the cast wrap.
  auto clampSeconds = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  // With time left, the used piece's seconds are simply added. With none, the piece is unworn and
  // its overrun is cancelled as well: remaining -30 with 600 added raises AdditionalTime by 630.
  if (keep.RemainTimeInSecond() > 0) {
    keep.AdditionalTime = clampSeconds(int64_t(keep.AdditionalTime) + added);
  } else {
    keep.SetUse(false);
    keep.AdditionalTime = clampSeconds(int64_t(keep.AdditionalTime) + added - keep.RemainTimeInSecond());
  }
  SendPacket(MakePacket<TMsgGameRenewByulBeItemAns>(0, request.KeptID, request.UsedID, int32_t(keep.RemainTimeInSecond())));
  chara.StarBeItemList.Delete(used);
  chara.MarkModified();
}

void TSchoolSession::MsgGameExtractByulBeItemReq() {
  TChara& chara = Chara();
  int64_t itemID = ReadRequest<TStarItemTarget>(FRecvBuf).ItemID;
  int index = chara.StarBeItemList.IndexOfItemID(itemID);
  // A worn piece is taken off before it can be broken up.
  if (index < 0 || IsEquipped(chara, chara.StarBeItemList[index])) {
    SendPacket(MakePacket<TMsgGameExtractByulBeItemAns>(0, 0, std::vector<TCountedItemInfo>{}));
    return;
  }
  TStarBeItem& item = chara.StarBeItemList[index];
  std::vector<TCountedItemInfo> lines;
  // Empty slots (0) are skipped, as is any stone CanAddCoItem refuses; that stone is not returned.
  // Stones of one type share a line, so two slots holding the same stone give one line counting 2.
  for (int slot = 0; slot < TReinforceSlot::kSlotCount; ++slot) {
    int32_t stone = item.ReinforceSlot.Get(slot);
    if (stone == 0 || !CanAddCoItem(chara.CoItemList, stone, 1)) continue;
    chara.CoItemList.IncItem(stone, 1);
    auto line = std::find_if(lines.begin(), lines.end(), [&](const TCountedItemInfo& l) { return l.ItemType == stone; });
    if (line == lines.end()) lines.push_back({stone, 1});
    else ++line->Count;
  }
  SendPacket(MakePacket<TMsgGameExtractByulBeItemAns>(1, itemID, lines));
  // The piece is deleted whether or not any stone came back.
  chara.StarBeItemList.Delete(index);
  chara.MarkModified();
}
