#include "services/game/attraction_session.h"

#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "services/game/shared_item_handlers.h"

const TSession::THandlerTable<TAttractionSession>& TAttractionSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TAttractionSession>(skAttraction, {
      {idTMsgGameUseCoItemReq, &TAttractionSession::MsgGameUseCoItemReq},
      {idTMsgGameEquipBeItemReq, &TAttractionSession::MsgGameEquipBeItemReq},
      {idTMsgGameStripBeItemReq, &TAttractionSession::MsgGameStripBeItemReq},
      {idTMsgGameQuickSlotSetReq, &TAttractionSession::MsgGameQuickSlotSetReq},
  });
  return handlers;
}

void TAttractionSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

void TAttractionSession::MsgGameUseCoItemReq() { HandleUseCoItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameEquipBeItemReq() { HandleEquipBeItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameStripBeItemReq() { HandleStripBeItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameQuickSlotSetReq() { HandleQuickSlotSetReq(Chara(), FRecvBuf); }
