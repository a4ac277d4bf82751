// TCommSession: a client's connection to the community service (friend list, arrival and
// departure notices, friend search, echo), with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include <vector>

#include "protocol/messages/community_packets.h"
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
  // The cards of the character's friends in list order, in this world or, on a shared store, in
  // any other; friends whose characters are gone leave the list for good.
  std::vector<TFriendInfo> FriendCards(TChara& chara);
  void MsgCommFriendProposeReq();
  void MsgCommEchoReq();
};
