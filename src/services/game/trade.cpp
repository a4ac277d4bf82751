// The school session's trade handlers: asking a player, the answer, the baskets, cancelling,
// confirming and completing. The trade's rules are the world's; each handler reads its request
// and hands it on.
#include "places/game_world.h"
#include "protocol/messages/item_requests.h"
#include "services/game/school_session.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/dealings/trade.h"

namespace {

constexpr int32_t kAccept = 1;

}  // namespace

void TSchoolSession::MsgGameTradeRequestReq() {
  TChara& chara = Chara();
  auto request = ReadRequest<TTradeRequest>(FRecvBuf);
  TChara* wanted = World().Charas().TryGetByCharaID(request.CharaID);
  if (wanted) RequestTrade(chara, *wanted);
}

void TSchoolSession::MsgGameTradeResponseAns() {
  TChara& chara = Chara();
  AnswerTrade(chara, ReadRequest<TTradeResponse>(FRecvBuf).Answer == kAccept);
}

void TSchoolSession::MsgGameTradeBasketReq() {
  TChara& chara = Chara();
  OfferToTrade(chara, ReadRequest<TTradeBasketLine>(FRecvBuf));
}

void TSchoolSession::MsgGameTradeCancelReq() { Chara().CancelTrade(); }

void TSchoolSession::MsgGameTradeOkReq() { ConfirmTrade(Chara()); }

void TSchoolSession::MsgGameTradeCompleteReq() { CompleteTrade(Chara()); }
