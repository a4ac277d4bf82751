#include "services/chara_session.h"

void TCharaSession::OnDisconnect() {
  if (FChara) ReleaseChara();
}
