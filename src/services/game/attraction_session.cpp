// The attraction session's table, its entry with the session key, the way back to the school
// service and the shared item requests. The episode play handlers are in attraction_play.cpp.
#include "services/game/attraction_session.h"

#include <algorithm>

#include "base/log.h"
#include "base/settings.h"
#include "base/tick.h"
#include "net/server_base.h"
#include "places/episode/episode_instance.h"
#include "places/episode/episode_records.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/time_messages.h"
#include "protocol/result_codes.h"
#include "services/game/shared_item_handlers.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"

namespace {
constexpr int32_t kEnterChatLine = 3001;  // "%s joined the episode" in the client's table
}  // namespace

const TSession::THandlerTable<TAttractionSession>& TAttractionSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TAttractionSession>(skAttraction, {
      {idTMsgEnterSvrReq, &TAttractionSession::MsgEnterSvrReq},
      {idTMsgLeaveAtsReq, &TAttractionSession::MsgLeaveAtsReq},
      {idTMsgGameNpcDialogSelectReq, &TAttractionSession::MsgGameNpcDialogSelectReq},
      {idTMsgGameAttackReq, &TAttractionSession::MsgGameAttackReq},
      {idTMsgGameSkillActiveReq, &TAttractionSession::MsgGameSkillActiveReq},
      {idTMsgGameIgnoredReq, &TAttractionSession::MsgGameIgnoredReq},
      {idTMsgGameMoveEndReq, &TAttractionSession::MsgGameMoveEndReq},
      {idTMsgGameSetPosReq, &TAttractionSession::MsgGameSetPosReq},
      {idTMsgGameSetPos2Req, &TAttractionSession::MsgGameSetPosReq},
      {idTMsgGameMoveExReq, &TAttractionSession::MsgGameMoveExReq},
      {idTMsgGameUseCoItemReq, &TAttractionSession::MsgGameUseCoItemReq},
      {idTMsgGameEquipBeItemReq, &TAttractionSession::MsgGameEquipBeItemReq},
      {idTMsgGameStripBeItemReq, &TAttractionSession::MsgGameStripBeItemReq},
      {idTMsgGameQuickSlotSetReq, &TAttractionSession::MsgGameQuickSlotSetReq},
      {idTMsgGameNpcTalkReq, &TAttractionSession::MsgGameNpcTalkReq},
      {idTMsgGameRevivalCharStartPointReq, &TAttractionSession::MsgGameRevivalCharStartPointReq},
      {idTMsgGameRevivalChar119Req, &TAttractionSession::MsgGameRevivalChar119Req},
      {idTMsgGameRevivalCharSchoolReq, &TAttractionSession::MsgGameRevivalCharSchoolReq},
      {idTMsgGameFieldLoadingDoneReq, &TAttractionSession::MsgGameFieldLoadingDoneReq},
      {idTMsgGameChatReq, &TAttractionSession::MsgGameChatReq},
      {idTMsgGameWarpReq, &TAttractionSession::MsgGameWarpReq},
      {idTMsgGameWarpDoneReq, &TAttractionSession::MsgGameWarpDoneReq},
      {idTMsgGameBootyBoxDoneReq, &TAttractionSession::MsgGameBootyBoxDoneReq},
      {idTMsgGameTakeUpObjectReq, &TAttractionSession::MsgGameTakeUpObjectReq},
      {idTMsgGameTakeDownObjectReq, &TAttractionSession::MsgGameTakeDownObjectReq},
      {idTMsgGameCharSitReq, &TAttractionSession::MsgGameCharSitReq},
      {idTMsgGameCharStandReq, &TAttractionSession::MsgGameCharStandReq},
      {idTMsgGameCharDirectReq, &TAttractionSession::MsgGameCharDirectReq},
      {idTMsgGamePushObjectReq, &TAttractionSession::MsgGamePushObjectReq},
      {idTMsgGameRaceEpisodeResultDoneReq, &TAttractionSession::MsgGameRaceEpisodeResultDoneReq},
  });
  return handlers;
}

void TAttractionSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

TEpisodeInstance* TAttractionSession::Episode() const {
  TChara& chara = Chara();
  if (chara.FieldState() != TFieldState::fsEpisode) return nullptr;
  TEpisodeInstance* instance = chara.EpisodeInstance;
  return instance && instance->Contains(chara) ? instance : nullptr;
}

void SendBackToSchool(TChara& chara, const TServerBase& server, uint16_t schoolPort) {
  const ISessionConnection* connection = TGameSession::ConnectionOf(chara.Context());
  chara.SendPacket(MakePacket<TMsgLeaveAtsNtf>());
  chara.SendPacket(MakePacket<TMsgGotoSvrNtf>(connection ? server.GetServerIP(*connection) : 0, schoolPort));
}

void TAttractionSession::GoBackToSchool() { SendBackToSchool(Chara(), Server(), Deps().Settings.SchoolPort); }

// --- Entry ---

void TAttractionSession::MsgEnterSvrReq() {
  TChara* chara = ReadEnterSvrReq();
  // Nothing is bound and nothing about the character changes unless it is on its way into a
  // running episode: only a started room's instance puts characters on its arriving list.
  TEpisodeInstance* instance = chara ? chara->EpisodeInstance : nullptr;
  if (!chara || Player || !instance ||
      std::find(instance->TempCharaList().begin(), instance->TempCharaList().end(), chara) ==
          instance->TempCharaList().end()) {
    Disconnect();
    return;
  }
  Player = chara;
  RecordFramesOf(chara->AccountID());
  chara->DeletePastStarItems();
  chara->SetContext(this);
  chara->ServerFrom = TServerFrom::sfAttraction;
  chara->SetCharaLogin(true);
  chara->SetFieldState(TFieldState::fsEpisode);
  // The place rules move it from the arriving list already; this makes sure of it.
  if (chara->FieldState() == TFieldState::fsEpisode && chara->EpisodeInstance == instance)
    instance->EnterCharacter(*chara);
  chara->EpisodeStart = false;
  if (chara->FieldState() != TFieldState::fsEpisode || !instance->Contains(*chara)) {
    chara->Disconnect();
    return;
  }

  SendPacket(MakePacket<TMsgTimeNtf>(TickCount()));
  SendPacket(MakePacket<TMsgGameCharInfoNtf>(PlayInfoOf(*chara), InventoryOf(*chara), EffectInfoOf(*chara), chara->Dir()));
  SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(chara->ID, chara->AtkSpeedF(), chara->MoveSpeedF()));
  SendPacket(MakePacket<TMsgGameMoveIntervalNtf>(chara->MoveInterval));
  if (chara->Weapon) SendPacket(MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(*chara->Weapon)));
  SendPacket(MakePacket<TMsgEnterAtsNtf>());
  SendPacket(MakePacket<TMsgAttrEnterNtf>(chara->ID));
  SendPacket(MakePacket<TMsgGameEpisodeInfoNtf>(EpisodeInfoOf(*instance)));

  TEpisodeStartPos start = instance->GetEpisodeStartPos(*chara);
  if (!instance->FindField(start.FieldID)) {
    // The episode's field could not be made (its row or map is missing): nowhere to stand.
    LogErrorFormat("Episode: 開始フィールドがありません(%d)", start.FieldID);
    chara->Disconnect();
    return;
  }
  chara->Field = nullptr;
  chara->StartMoveToField(start.FieldID, start.X, start.Y, TMoveMethod::mmNormal);

  for (TChara* arriving : instance->TempCharaList()) {
    SendPacket(MakePacket<TMsgGameEpisodeCharEnterNtf>(EpisodePlayerOf(*arriving)));
    SendPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, kEnterChatLine,
                                           std::vector<std::string>{arriving->Name}, std::string()));
  }
}

void TAttractionSession::ReleaseChara() {
  TChara& chara = *Player;
  // A character that has gone back to the school service stays logged in; one whose world link
  // is already another connection is not this connection's to log out.
  if (chara.ServerFrom == TServerFrom::sfSchool) return;
  if (chara.Context() != static_cast<ICharaConnection*>(this)) return;
  chara.ServerFrom = TServerFrom::sfAttraction;
  chara.SetCharaLogin(false);
}

// --- Leaving for the school service ---

void TAttractionSession::MsgLeaveAtsReq() { GoBackToSchool(); }

void TAttractionSession::MsgGameRevivalCharSchoolReq() {
  SendPacket(MakePacket<TMsgGameRevivalCharSchoolAns>(kRcSuccess));
  // A fallen character comes back on its feet, as from the school's own revival; the school
  // entry would otherwise bring it back down for good.
  Chara().Revive();
  GoBackToSchool();
}

void TAttractionSession::MsgGameBootyBoxDoneReq() {
  SendPacket(MakePacket<TMsgGameBootyBoxDoneAns>(kRcSuccess));
  GoBackToSchool();
}

void TAttractionSession::MsgGameRaceEpisodeResultDoneReq() {
  SendPacket(MakePacket<TMsgGameRaceEpisodeResultDoneAns>(kRcSuccess));
  GoBackToSchool();
}

// --- Items ---

void TAttractionSession::MsgGameUseCoItemReq() { HandleUseCoItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameEquipBeItemReq() { HandleEquipBeItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameStripBeItemReq() { HandleStripBeItemReq(Chara(), FRecvBuf); }
void TAttractionSession::MsgGameQuickSlotSetReq() { HandleQuickSlotSetReq(Chara(), FRecvBuf); }
