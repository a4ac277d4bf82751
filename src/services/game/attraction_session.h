// TAttractionSession: a client's connection to the attraction world, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "services/game/game_session.h"

class TAttractionSession : public TGameSession {
 public:
  using TGameSession::TGameSession;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TAttractionSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;

 private:
  // The item requests the attraction service shares with the school service.
  void MsgGameUseCoItemReq();
  void MsgGameEquipBeItemReq();
  void MsgGameStripBeItemReq();
  void MsgGameQuickSlotSetReq();
};
