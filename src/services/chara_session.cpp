#include "services/chara_session.h"

#include "base/log.h"
#include "net/server_base.h"
#include "world/chara/chara.h"

void TCharaSession::ReleaseAndDisconnect() {
  Server().Context().GlobalLock.AssertHeld();
  // Closed first, so that the release sends nothing more on this connection, as at its end.
  TSession::Disconnect();
  if (!Player) return;
  TChara& chara = *Player;
  try {
    ReleaseChara();
  } catch (const std::exception& e) {
    LogErrorFormat("%s: 切断処理内で例外を検出しました. (%s)", Server().Name(), e.what());
  }
  // Whatever the release left, the character reaches this connection no more, and the
  // connection's end, when it comes, finds no account to release a second time.
  if (chara.Context() == this) chara.SetContext(nullptr);
  if (chara.CommContext() == this) chara.SetCommContext(nullptr);
  Player = nullptr;
}

void TCharaSession::OnDisconnect() {
  if (Player) ReleaseChara();
}
