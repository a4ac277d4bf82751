// TGameSession: the base of the world and community sessions: the entry check shared by the
// services a client enters with its session key. Owned by its connection; used under the
// global lock.
#pragma once

#include <cstdint>

#include "services/chara_session.h"

class TGameSession : public TCharaSession {
 public:
  using TCharaSession::TCharaSession;

  // The connection a character's world or community link stands for (null for none).
  static const ISessionConnection* ConnectionOf(const ICharaConnection* link);

 protected:
  // The character this session entered with; a handler run before entry fails here.
  TChara& Chara() const;

  // Reads TMsgEnterSvrReq and finds the character it names when the session key matches (the
  // comparison takes the same time for every key). Null for an unknown character or a wrong
  // key, and for another character than the one this connection has already entered with: the
  // caller then closes this connection and binds nothing, so the real player's connections stay
  // as they are.
  TChara* ReadEnterSvrReq();
};
