#include "services/game/school_session.h"

#include "net/server_base.h"
#include "protocol/catalogue.h"
#include "world/chara.h"

const TSession::THandlerTable<TSchoolSession>& TSchoolSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TSchoolSession>(skSchool, {
      {20006, &TSchoolSession::MsgTimeReq},
      {21009, &TSchoolSession::MsgEnterSvrReq},
      {21011, &TSchoolSession::MsgLeaveScsReq},
      {21023, &TSchoolSession::MsgObjectUseReq},
      {21026, &TSchoolSession::MsgGuideBoardLeaveReq},
      {21086, &TSchoolSession::MsgGamePicketStatusChangeReq},
      {21088, &TSchoolSession::MsgGamePicketContentsChangeReq},
      {21108, &TSchoolSession::MsgGameWeaponFrameInfoAns},
      {31006, &TSchoolSession::MsgGameMoveEndReq},
      {31009, &TSchoolSession::MsgGameSetPosReq},
      {31010, &TSchoolSession::MsgGameSetPosReq},
      {31055, &TSchoolSession::MsgGameRevivalCharSchoolReq},
      {31067, &TSchoolSession::MsgGameFieldLoadingDoneReq},
      {31075, &TSchoolSession::MsgGameChatReq},
      {31077, &TSchoolSession::MsgGameWarpReq},
      {31079, &TSchoolSession::MsgGameWarpDoneReq},
      {31116, &TSchoolSession::MsgGameCharSitReq},
      {31118, &TSchoolSession::MsgGameCharStandReq},
      {31119, &TSchoolSession::MsgGameCharDirectReq},
      {31138, &TSchoolSession::MsgGameEquipTitleReq},
      {31140, &TSchoolSession::MsgGameStripTitleReq},
      {31170, &TSchoolSession::MsgGameSpecialPhoneCallReq},
      {31180, &TSchoolSession::MsgGameGuildChangeNameReq},
      {31187, &TSchoolSession::MsgGameBDataToAOIReq},
      {31189, &TSchoolSession::MsgGameMoveExReq},
  });
  return handlers;
}

void TSchoolSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

int TSchoolSession::ServicePlayerCount() const { return Server().PlayerCount(); }

void TSchoolSession::ReleaseChara() {
  TChara& chara = *FChara;
  chara.AccLogin = false;
  // A character that has moved on to the attraction service stays in the world; one whose world
  // link is already another connection (it entered again) is not this connection's to log out.
  if (chara.ServerFrom == TServerFrom::sfAttraction) return;
  if (chara.Context() != static_cast<ICharaConnection*>(this)) return;
  chara.ServerFrom = TServerFrom::sfSchool;
  chara.SetCharaLogin(false);
}
