// TSchoolSession: a client's connection to the school world, with its table of message handlers.
// The handlers are grouped by area in their own sources: school_entry (entering, field loading,
// warps, fixed objects), movement (steps, posture, facing, motions), chat (chat lines and
// commands), combat (attacks and skills) and social (name tag, titles, club name, special phone).
// Owned by its connection; used under the global lock.
#pragma once

#include "commands/command_caller.h"
#include "services/game/game_session.h"

class TSchoolSession : public TGameSession, public ICommandCaller {
 public:
  using TGameSession::TGameSession;

  // ICommandCaller: the commands of this connection's chat lines.
  TChara* CallerChara() const override { return FChara; }
  void ReplyPacket(const IKelPacket& packet) override { TSession::SendPacket(packet); }
  int ServicePlayerCount() const override;

  // The school service's logout work when the connection ends.
  void ReleaseChara() override;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TSchoolSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;

 private:
  // school_entry
  void MsgEnterSvrReq();
  void MsgTimeReq();
  void MsgLeaveScsReq() {}
  void MsgGuideBoardLeaveReq();
  void MsgGameWeaponFrameInfoAns();
  void MsgGameFieldLoadingDoneReq();
  void MsgObjectUseReq();
  void MsgGameWarpReq();
  void MsgGameWarpDoneReq();
  void MsgGameRevivalCharSchoolReq();

  // movement
  void MsgGameMoveEndReq();
  void MsgGameSetPosReq();
  void MsgGameMoveExReq();
  void MsgGameCharDirectReq();
  void MsgGameCharSitReq();
  void MsgGameCharStandReq();
  void MsgGameBDataToAOIReq();

  // chat
  void MsgGameChatReq();

  // combat
  void MsgGameAttackReq();
  void MsgGameSkillActiveReq();
  void MsgGameIgnoredReq() {}

  // social
  void MsgGamePicketStatusChangeReq();
  void MsgGamePicketContentsChangeReq();
  void MsgGameEquipTitleReq();
  void MsgGameStripTitleReq();
  void MsgGameSpecialPhoneCallReq();
  void MsgGameGuildChangeNameReq();
};
