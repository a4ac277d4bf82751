// TAttractionSession: a client's connection to the attraction world, where episodes are played,
// with its table of message handlers: the entry with the session key, the episode's NPCs and
// objects, revival, the way back to the school service, and its forms of the movement, combat,
// chat and item requests the school service also has. The handlers look every ID and position
// up in the sender's own episode instance. Owned by its connection; under the global lock.
#pragma once

#include <cstdint>

#include "services/game/game_session.h"

class TChara;
class TEpisodeInstance;
class TServerBase;

// Tells the character's client to leave the attraction service for the school service: the
// leave notice and the address its connection is to use with the school port.
void SendBackToSchool(TChara& chara, const TServerBase& server, uint16_t schoolPort);

class TAttractionSession : public TGameSession {
 public:
  using TGameSession::TGameSession;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TAttractionSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;
  // The attraction service's logout work when the connection ends.
  void ReleaseChara() override;

 private:
  // The episode the sender plays (the handlers below need one; without it they do nothing).
  TEpisodeInstance* Episode() const;
  void GoBackToSchool();

  // entry and leaving
  void MsgEnterSvrReq();
  void MsgLeaveAtsReq();
  void MsgGameRevivalCharSchoolReq();
  void MsgGameBootyBoxDoneReq();
  void MsgGameRaceEpisodeResultDoneReq();
  void MsgGameFieldLoadingDoneReq();
  void MsgGameWarpReq();
  void MsgGameWarpDoneReq();
  void MsgGameRevivalCharStartPointReq();
  void MsgGameRevivalChar119Req();
  // NPCs and objects of the episode
  void MsgGameNpcTalkReq();
  void MsgGameNpcDialogSelectReq();
  void MsgGameTakeUpObjectReq();
  void MsgGameTakeDownObjectReq();
  void MsgGamePushObjectReq();
  // movement, chat, combat
  void MsgGameMoveEndReq();
  void MsgGameSetPosReq();
  void MsgGameMoveExReq();
  void MsgGameCharDirectReq();
  void MsgGameCharSitReq();
  void MsgGameCharStandReq();
  void MsgGameChatReq();
  void MsgGameAttackReq();
  void MsgGameSkillActiveReq();
  void MsgGameIgnoredReq() {}
  // The item requests the attraction service shares with the school service.
  void MsgGameUseCoItemReq();
  void MsgGameEquipBeItemReq();
  void MsgGameStripBeItemReq();
  void MsgGameQuickSlotSetReq();
};
