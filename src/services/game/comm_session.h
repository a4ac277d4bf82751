// TCommSession: a client's connection to the community service (friend list, arrival and
// departure notices, friend search, echo), with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "services/game/game_session.h"

class TCommSession : public TGameSession {
 public:
  using TGameSession::TGameSession;

  // The departure notice (with "InOutNotify") and the community logout when the connection ends.
  void ReleaseChara() override;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TCommSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;

 private:
  void MsgEnterSvrReq();
  void MsgCommFriendProposeReq();
  void MsgCommEchoReq();
};
