#include "world/dealings/trade.h"

#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "data/items/item_code.h"
#include "protocol/messages/trade_packets.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"

namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

TTradeBasketBytes BasketBytes(const TTradeSide& side) {
  TTradeBasketBytes bytes{};
  std::memcpy(bytes.data(), side.Basket.data(), bytes.size());
  return bytes;
}

// One side's basket and money as the other side is shown them.
IKelPacket BasketInfoOf(const TTradeSide& side) {
  return MakePacket<TMsgGameTradeOtherSideBasketInfoNtf>(BasketBytes(side), side.Taff);
}

// What one side of a trade gives, checked against what it holds.
struct TTradeOffer {
  std::vector<int64_t> BeItemIDs;
  std::map<int32_t, int64_t> CoItems, EnItems;  // type -> count
  int64_t Taff = 0;
};

template <class TList>
bool CanGiveCounted(const TList& giverList, const TList& receiverList, const std::map<int32_t, int64_t>& offer) {
  for (auto [type, count] : offer) {
    int index = giverList.IndexOfItemType(type);
    if (index < 0 || count > giverList[index].Count) return false;
    // The receiver's entry of the type must be able to hold the sum.
    int held = receiverList.IndexOfItemType(type);
    if (held >= 0 && count > kMaxCount - receiverList[held].Count) return false;
  }
  return true;
}

bool CollectOffer(const TTradeSide& giver, const TChara& receiver, TTradeOffer& offer) {
  const TChara& chara = *giver.Chara;
  if (giver.Taff < 0 || giver.Taff > chara.Taff) return false;
  offer.Taff = giver.Taff;
  for (const TTradeBasketLine& line : giver.Basket) {
    if (line.ItemType == 0) continue;
    int32_t type = ItemTypeOf(uint32_t(line.ItemType));
    switch (ItemCategoryOf(uint32_t(line.ItemType))) {
      case icEquipment: {
        int index = chara.BeItemList.IndexOfItemID(line.Value);
        if (index < 0 || chara.Equips.Contains(&chara.BeItemList[index])) return false;
        for (int64_t id : offer.BeItemIDs)
          if (id == line.Value) return false;  // the same piece offered twice
        offer.BeItemIDs.push_back(int64_t(line.Value));  // a copy: the basket line is packed
        break;
      }
      case icConsumable:
      case icEnhancement: {
        if (line.Value < 1 || line.Value > kMaxCount) return false;
        auto& counts = ItemCategoryOf(uint32_t(line.ItemType)) == icConsumable ? offer.CoItems : offer.EnItems;
        counts[type] += line.Value;
        break;
      }
      default:
        break;  // other kinds never move
    }
  }
  return CanGiveCounted(chara.CoItemList, receiver.CoItemList, offer.CoItems) &&
         CanGiveCounted(chara.EnItemList, receiver.EnItemList, offer.EnItems);
}

void GiveOffer(TChara& giver, TChara& receiver, const TTradeOffer& offer) {
  for (int64_t id : offer.BeItemIDs) {
    int index = giver.BeItemList.IndexOfItemID(id);
    receiver.BeItemList.Add(giver.BeItemList.Extract(index));
  }
  for (auto [type, count] : offer.CoItems) {
    giver.CoItemList.DecItem(type, int32_t(count));
    receiver.CoItemList.IncItem(type, int32_t(count));
  }
  for (auto [type, count] : offer.EnItems) {
    giver.EnItemList.DecItem(type, int32_t(count));
    receiver.EnItemList.IncItem(type, int32_t(count));
  }
  giver.TakeTaff(offer.Taff);
  receiver.AddTaff(offer.Taff);
}

// The line's place in the basket: equipment takes the first empty line, a counted type joins its
// own line or takes the first empty one. Null when the basket has no room.
TTradeBasketLine* PlaceFor(TTradeBasket& basket, const TTradeBasketLine& line) {
  bool equipment = ItemCategoryOf(uint32_t(line.ItemType)) == icEquipment;
  for (TTradeBasketLine& l : basket)
    if (l.ItemType == 0 || (!equipment && l.ItemType == line.ItemType)) return &l;
  return nullptr;
}

// The running trade of an accepted partner, or null.
TTrade* AcceptedTrade(const TChara& chara) {
  TTrade* trade = chara.Trade.get();
  return trade && trade->SideOf(chara).State != TTradeState::tsNone ? trade : nullptr;
}

// Ends the trade for both sides with `reason` told to each.
void FailTrade(TChara& chara, TChara& partner, TTradeFailReason reason) {
  chara.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(reason));
  partner.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(reason));
  chara.ClearTradeInfo();
}

}  // namespace

TTrade::TTrade(TChara& requester, TChara& wanted) {
  FSides[0].Chara = &requester;
  FSides[1].Chara = &wanted;
}

bool TTrade::CanOffer(const TTradeSide& side, const TTradeBasketLine& line) const {
  const TChara& chara = *side.Chara;
  int32_t type = ItemTypeOf(uint32_t(line.ItemType));
  switch (ItemCategoryOf(uint32_t(line.ItemType))) {
    case icMoney:
      return line.Value >= 1 && line.Value <= chara.Taff - side.Taff;
    case icEquipment: {
      int index = chara.BeItemList.IndexOfItemID(line.Value);
      if (index < 0 || chara.Equips.Contains(&chara.BeItemList[index])) return false;
      for (const TTradeBasketLine& l : side.Basket)
        if (ItemCategoryOf(uint32_t(l.ItemType)) == icEquipment && l.Value == line.Value) return false;
      return true;
    }
    case icConsumable:
    case icEnhancement: {
      int64_t offered = 0;
      for (const TTradeBasketLine& l : side.Basket)
        if (l.ItemType == line.ItemType) offered += l.Value;
      if (line.Value < 1) return false;
      return ItemCategoryOf(uint32_t(line.ItemType)) == icConsumable
                 ? CanTakeCount(chara.CoItemList, type, offered + line.Value)
                 : CanTakeCount(chara.EnItemList, type, offered + line.Value);
    }
    default:
      return false;
  }
}

bool TTrade::Exchange(const TChara& first) {
  TTradeSide& sideA = SideOf(first);
  TTradeSide& sideB = OtherSideOf(first);
  TChara& a = *sideA.Chara;
  TChara& b = *sideB.Chara;
  if (&a == &b) return false;
  TTradeOffer fromA, fromB;
  if (!CollectOffer(sideA, b, fromA) || !CollectOffer(sideB, a, fromB)) return false;
  // Each side's money after the exchange must still fit under the ceiling: nothing is lost to it.
  if (fromB.Taff > kMaxTaff - (a.Taff - fromA.Taff) || fromA.Taff > kMaxTaff - (b.Taff - fromB.Taff)) return false;
  GiveOffer(a, b, fromA);
  GiveOffer(b, a, fromB);
  return true;
}

void RequestTrade(TChara& chara, TChara& wanted) {
  // Oneself, or a player gone or out of sight, cannot trade now: the requester is not left waiting.
  if (&wanted == &chara || !wanted.CharaLogin() || !InTradeSight(chara, wanted) || wanted.Trade) {
    chara.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrPartnerBusy));
    return;
  }
  // A new request ends the requester's own running trade first.
  chara.CancelTrade();
  chara.Trade = std::make_shared<TTrade>(chara, wanted);
  wanted.Trade = chara.Trade;
  wanted.SendPacket(MakePacket<TMsgGameTradeResponseReq>(chara.Name));
}

void AnswerTrade(TChara& chara, bool accept) {
  TTrade* trade = chara.Trade.get();
  // Only the asked player answers, once.
  if (!trade || trade->IsRequester(chara) || trade->SideOf(chara).State != TTradeState::tsNone) {
    chara.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrNoPartner));
    return;
  }
  TChara& partner = *trade->OtherSideOf(chara).Chara;
  if (!accept || !InTradeSight(chara, partner)) {
    partner.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrDeclined));
    chara.ClearTradeInfo();
    return;
  }
  chara.SendPacket(MakePacket<TMsgGameTradeOtherSideAttendNtf>(partner.ID));
  partner.SendPacket(MakePacket<TMsgGameTradeOtherSideAttendNtf>(chara.ID));
  trade->SideOf(chara).State = TTradeState::tsTrade;
  trade->OtherSideOf(chara).State = TTradeState::tsTrade;
}

void OfferToTrade(TChara& chara, const TTradeBasketLine& line) {
  TTrade* trade = AcceptedTrade(chara);
  if (!trade) {
    chara.SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrNoPartner));
    return;
  }
  TTradeSide& own = trade->SideOf(chara);
  TTradeSide& other = trade->OtherSideOf(chara);
  if (!trade->CanOffer(own, line)) return;
  if (ItemCategoryOf(uint32_t(line.ItemType)) == icMoney) {
    own.Taff += line.Value;
  } else {
    TTradeBasketLine* at = PlaceFor(own.Basket, line);
    if (!at) return;
    if (ItemCategoryOf(uint32_t(line.ItemType)) == icEquipment) {
      *at = line;
      // The partner sees the stones the piece really has, not what the client claimed.
      const TBeItem& item = chara.BeItemList[chara.BeItemList.IndexOfItemID(line.Value)];
      for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) at->ReinforceSlot[i] = item.ReinforceSlot.Get(i);
    } else {
      at->ItemType = line.ItemType;
      at->Value += line.Value;
    }
  }
  // A changed basket must be looked at again: both confirmations are cleared. A window learns
  // that from being shown the other side's basket: the partner sees the change, and when a
  // confirmation was given the sender is shown the partner's basket again too.
  bool confirmed = own.Confirmed() || other.Confirmed();
  own.State = TTradeState::tsTrade;
  other.State = TTradeState::tsTrade;
  other.Chara->SendPacket(BasketInfoOf(own));
  if (confirmed) chara.SendPacket(BasketInfoOf(other));
}

void ConfirmTrade(TChara& chara) {
  TTrade* trade = AcceptedTrade(chara);
  if (!trade) return;
  TTradeSide& own = trade->SideOf(chara);
  if (own.State == TTradeState::tsTrade) own.State = TTradeState::tsOk;
  trade->OtherSideOf(chara).Chara->SendPacket(MakePacket<TMsgGameTradeOkNtf>());
}

void CompleteTrade(TChara& chara) {
  std::shared_ptr<TTrade> trade = chara.Trade;
  if (!AcceptedTrade(chara)) return;
  TTradeSide& own = trade->SideOf(chara);
  TTradeSide& other = trade->OtherSideOf(chara);
  TChara& partner = *other.Chara;
  // Completion follows this side's confirmation of the baskets as they stand; without it the
  // sender is shown the partner's basket again, to look at and confirm.
  if (!own.Confirmed()) return chara.SendPacket(BasketInfoOf(other));
  own.State = TTradeState::tsEnd;
  if (other.State != TTradeState::tsEnd) return;
  // What was offered is no longer held (or no longer fits): nothing moves, the trade ends.
  if (!InTradeSight(chara, partner) || !trade->Exchange(chara)) return FailTrade(chara, partner, tfrCancelled);
  chara.MarkModified();
  partner.MarkModified();
  TTradeBasketBytes mine = BasketBytes(own), theirs = BasketBytes(other);
  chara.SendPacket(MakePacket<TMsgGameTradeCompleteNtf>(mine, own.Taff, theirs, other.Taff));
  partner.SendPacket(MakePacket<TMsgGameTradeCompleteNtf>(theirs, other.Taff, mine, own.Taff));
  chara.ClearTradeInfo();
}
