// The school session's combat handlers: attacks and skills (shared with the attraction service
// through combat_requests).
#include "services/game/combat_requests.h"
#include "places/game_world.h"
#include "services/game/school_session.h"

void TSchoolSession::MsgGameAttackReq() {
  TChara& chara = Chara();
  HandleAttackReq(ReadAttackRequest(FRecvBuf), chara, World().Data());
}

void TSchoolSession::MsgGameSkillActiveReq() {
  TChara& chara = Chara();
  HandleSkillActiveReq(ReadSkillActiveRequest(FRecvBuf), chara, World().Data());
}
