// The school session's trade handlers: asking a player, the answer, the baskets, cancelling,
// confirming and completing. The server decides everything a client could abuse: whom a player
// asked, that the partners see each other, that each basket line is held, and that a changed
// basket needs both confirmations again; the exchange itself moves everything or nothing.
#include <cstring>
#include <limits>

#include "data/items/item_code.h"
#include "protocol/messages/trade_packets.h"
#include "services/game/school_session.h"
#include "world/chara.h"
#include "world/chara_db.h"
#include "world/game_world.h"
#include "world/item_dealings.h"

namespace {

constexpr int32_t kAccept = 1;

TTradeBasketBytes BasketBytes(const TChara& chara) {
  TTradeBasketBytes bytes{};
  std::memcpy(bytes.data(), chara.TradeBasket.data(), bytes.size());
  return bytes;
}

// One side's basket and money as the other side is shown them.
IKelPacket BasketInfoOf(const TChara& chara) {
  return MakePacket<TMsgGameTradeOtherSideBasketInfoNtf>(BasketBytes(chara), chara.TradeTaff);
}

bool Confirmed(TTradeState state) { return state == TTradeState::tsOk || state == TTradeState::tsEnd; }

// The partner of a running (accepted) trade, linked both ways.
TChara* AcceptedPartner(const TChara& chara) {
  TChara* partner = chara.TradeTarget;
  if (!partner || partner->TradeTarget != &chara || chara.TradeState == TTradeState::tsNone) return nullptr;
  return partner;
}

// Whether the line (one more offer of the sender) is covered by what the sender holds, counting
// what the basket already offers.
bool CanOffer(const TChara& chara, const TTradeBasketLine& line) {
  int32_t type = ItemTypeOf(uint32_t(line.ItemType));
  switch (ItemCategoryOf(uint32_t(line.ItemType))) {
    case icMoney:
      return line.Value >= 1 && line.Value <= chara.Taff - chara.TradeTaff;
    case icEquipment: {
      int index = chara.BeItemList.IndexOfItemID(line.Value);
      if (index < 0 || chara.Equips.Contains(&chara.BeItemList[index])) return false;
      for (const TTradeBasketLine& l : chara.TradeBasket)
        if (ItemCategoryOf(uint32_t(l.ItemType)) == icEquipment && l.Value == line.Value) return false;
      return true;
    }
    case icConsumable:
    case icEnhancement: {
      int64_t offered = 0;
      for (const TTradeBasketLine& l : chara.TradeBasket)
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

}  // namespace

void TSchoolSession::MsgGameTradeRequestReq() {
  TChara& chara = Chara();
  TChara* wanted = World().Charas().TryGetByCharaID(FRecvBuf.ReadInt32());
  if (!wanted) return;
  // Oneself, or a player gone or out of sight, cannot trade now: the requester is not left waiting.
  if (wanted == &chara || !wanted->CharaLogin() || !InTradeSight(chara, *wanted) || wanted->TradeTarget) {
    SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrPartnerBusy));
    return;
  }
  // A new request ends the requester's own running trade first.
  if (chara.TradeTarget) chara.CancelTrade();
  chara.ClearTradeInfo();
  wanted->ClearTradeInfo();
  chara.TradeTarget = wanted;
  wanted->TradeTarget = &chara;
  chara.TradeRequester = true;
  wanted->SendPacket(MakePacket<TMsgGameTradeResponseReq>(chara.Name));
}

void TSchoolSession::MsgGameTradeResponseAns() {
  TChara& chara = Chara();
  int32_t answer = FRecvBuf.ReadInt32();
  TChara* partner = chara.TradeTarget;
  // Only the asked player answers, once, while the link holds both ways.
  if (!partner || partner->TradeTarget != &chara || chara.TradeRequester ||
      chara.TradeState != TTradeState::tsNone) {
    SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrNoPartner));
    return;
  }
  if (answer != kAccept || !InTradeSight(chara, *partner)) {
    partner->SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrDeclined));
    chara.ClearTradeInfo();
    partner->ClearTradeInfo();
    return;
  }
  SendPacket(MakePacket<TMsgGameTradeOtherSideAttendNtf>(partner->ID));
  partner->SendPacket(MakePacket<TMsgGameTradeOtherSideAttendNtf>(chara.ID));
  chara.TradeState = TTradeState::tsTrade;
  partner->TradeState = TTradeState::tsTrade;
}

void TSchoolSession::MsgGameTradeBasketReq() {
  TChara& chara = Chara();
  TTradeBasketLine line;
  FRecvBuf.ReadBinary(&line, sizeof line);
  TChara* partner = AcceptedPartner(chara);
  if (!partner) {
    SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrNoPartner));
    return;
  }
  if (!CanOffer(chara, line)) return;
  switch (ItemCategoryOf(uint32_t(line.ItemType))) {
    case icMoney:
      chara.TradeTaff += line.Value;
      break;
    case icEquipment: {
      TTradeBasketLine* free = nullptr;
      for (TTradeBasketLine& l : chara.TradeBasket)
        if (l.ItemType == 0) {
          free = &l;
          break;
        }
      if (!free) return;
      *free = line;
      // The partner sees the stones the piece really has, not what the client claimed.
      const TBeItem& item = chara.BeItemList[chara.BeItemList.IndexOfItemID(line.Value)];
      for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) free->ReinforceSlot[i] = item.ReinforceSlot.Get(i);
      break;
    }
    default: {
      TTradeBasketLine* at = nullptr;
      for (TTradeBasketLine& l : chara.TradeBasket)
        if (l.ItemType == line.ItemType || l.ItemType == 0) {
          at = &l;
          break;
        }
      if (!at) return;
      at->ItemType = line.ItemType;
      at->Value += line.Value;
      break;
    }
  }
  // A changed basket must be looked at again: both confirmations are cleared. A window learns
  // that from being shown the other side's basket: the partner sees the change, and when a
  // confirmation was given the sender is shown the partner's basket again too.
  bool confirmed = Confirmed(chara.TradeState) || Confirmed(partner->TradeState);
  chara.TradeState = TTradeState::tsTrade;
  partner->TradeState = TTradeState::tsTrade;
  partner->SendPacket(BasketInfoOf(chara));
  if (confirmed) SendPacket(BasketInfoOf(*partner));
}

void TSchoolSession::MsgGameTradeCancelReq() {
  TChara& chara = Chara();
  if (chara.TradeTarget) chara.CancelTrade();
}

void TSchoolSession::MsgGameTradeOkReq() {
  TChara& chara = Chara();
  TChara* partner = AcceptedPartner(chara);
  if (!partner) return;
  if (chara.TradeState == TTradeState::tsTrade) chara.TradeState = TTradeState::tsOk;
  partner->SendPacket(MakePacket<TMsgGameTradeOkNtf>());
}

void TSchoolSession::MsgGameTradeCompleteReq() {
  TChara& chara = Chara();
  TChara* partner = AcceptedPartner(chara);
  if (!partner) return;
  // Completion follows this side's confirmation of the baskets as they stand; without it the
  // sender is shown the partner's basket again, to look at and confirm.
  if (!Confirmed(chara.TradeState)) return SendPacket(BasketInfoOf(*partner));
  chara.TradeState = TTradeState::tsEnd;
  if (partner->TradeState != TTradeState::tsEnd) return;
  if (!InTradeSight(chara, *partner) || !chara.TradeTo(*partner)) {
    // What was offered is no longer held (or no longer fits): nothing moves, the trade ends.
    SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrCancelled));
    partner->SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrCancelled));
    chara.ClearTradeInfo();
    partner->ClearTradeInfo();
    return;
  }
  chara.MarkModified();
  partner->MarkModified();
  TTradeBasketBytes mine = BasketBytes(chara), theirs = BasketBytes(*partner);
  SendPacket(MakePacket<TMsgGameTradeCompleteNtf>(mine, chara.TradeTaff, theirs, partner->TradeTaff));
  partner->SendPacket(MakePacket<TMsgGameTradeCompleteNtf>(theirs, partner->TradeTaff, mine, chara.TradeTaff));
  chara.ClearTradeInfo();
  partner->ClearTradeInfo();
}
