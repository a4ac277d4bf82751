#include "services/game/game_session.h"

#include <openssl/crypto.h>

#include <stdexcept>

#include "places/game_world.h"
#include "protocol/messages/world_requests.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/chara_db.h"

const ISessionConnection* TGameSession::ConnectionOf(const ICharaConnection* link) {
  auto* session = dynamic_cast<const TGameSession*>(link);
  return session ? &session->Context() : nullptr;
}

TChara& TGameSession::Chara() const {
  if (!Player) throw std::runtime_error("no character has entered on this connection");
  return *Player;
}

TChara* TGameSession::ReadEnterSvrReq() {
  TEnterSvrRequest request = ReadEnterSvrRequest(FRecvBuf);
  int32_t key = request.SessionKey;
  TChara* chara = World().Charas().TryGetByCharaID(request.CharaID);
  // A player sent here by another world's login service.
  if (!chara && World().Leases()) chara = World().Leases()->TakeIn(request.CharaID, key);
  if (!chara) return nullptr;
  int32_t expected = chara->SessionKey;
  if (CRYPTO_memcmp(&key, &expected, sizeof key) != 0) return nullptr;
  // A connection speaks for one character: were it to switch, the first would keep this
  // connection as its link after the connection is gone, and the second's own link would be lost.
  if (Player && Player != chara) return nullptr;
  return chara;
}
