// The attraction session's handlers of playing an episode: the field-loaded sequence, warps,
// revival, the episode's NPCs and objects, movement, chat and combat. Every ID the client names
// is looked up in its own episode and field; positions are checked as on the school service.
#include "places/episode/episode_instance.h"
#include "places/episode/episode_object_actions.h"
#include "places/game_world.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/result_codes.h"
#include "services/game/attraction_session.h"
#include "services/game/combat_requests.h"
#include "services/game/episode_field_loading.h"
#include "services/game/movement_requests.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"

namespace {

// The live episode object of that ID on the character's field, when that field is the episode's.
TEpisodeObject* FindObject(const TEpisodeInstance& instance, const TChara& chara, int32_t objectID) {
  if (!chara.Field || !instance.OwnsField(chara.Field)) return nullptr;
  auto it = chara.Field->EpisodeObjectList().find(objectID);
  return it == chara.Field->EpisodeObjectList().end() ? nullptr : it->second.get();
}
}  // namespace

// --- Field loading, warps, revival ---

void TAttractionSession::MsgGameFieldLoadingDoneReq() {
  TChara& chara = Chara();
  if (TEpisodeInstance* instance = Episode()) SendEpisodeFieldInfoDone(chara, *instance);
}

void TAttractionSession::MsgGameWarpReq() {
  TChara& chara = Chara();
  if (!Episode()) return;
  const TWarpGate* gate = RequestedWarpGate(ReadWarpRequest(FRecvBuf), chara);
  if (!gate) {
    chara.Disconnect();
    return;
  }
  chara.StartMoveToField(gate->DestFieldID, gate->DestX, gate->DestY, TMoveMethod::mmWarp);
}

void TAttractionSession::MsgGameWarpDoneReq() {
  TChara& chara = Chara();
  TEpisodeInstance* instance = Episode();
  if (!instance || !chara.Field) return;
  SendPacket(MakePacket<TMsgGameWarpResultNtf>(FieldIDOf(chara.Field), chara.Point()));
  SendEpisodeFieldInfoDone(chara, *instance);
}

void TAttractionSession::MsgGameRevivalCharStartPointReq() {
  TChara& chara = Chara();
  TEpisodeInstance* instance = Episode();
  if (!instance) return;
  TEpisodeStartPos start = instance->GetEpisodeStartPos(chara);
  if (!instance->FindField(start.FieldID)) return;
  chara.SetCurrentHP(1);
  chara.StartMoveToField(start.FieldID, start.X, start.Y, TMoveMethod::mmRevival);
}

void TAttractionSession::MsgGameRevivalChar119Req() {
  TChara& chara = Chara();
  TEpisodeInstance* instance = Episode();
  // Only the fallen get up here: for a living character it would be a free heal. The refused
  // request is answered with the values unchanged.
  if (!instance || chara.CurrentHP() > 0) {
    SendPacket(MakePacket<TMsgGameRevivalChar119Ans>(kRcFailure, chara.ID, chara.CurrentHP(), chara.Taff));
    return;
  }
  chara.SetCurrentHP(chara.MaxHP() / 2);
  chara.SetIsBasicRegain(true);
  chara.ChargePoint = 0;
  SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(chara.ChargePoint, chara.GaugeMax, chara.GaugeCurrent));
  SendPacket(MakePacket<TMsgGameRevivalChar119Ans>(kRcSuccess, chara.ID, chara.CurrentHP(), chara.Taff));
  instance->SendPacket(MakePacket<TMsgGameRevivalCharNtf>(chara.ID));
  chara.MarkModified();
}

// --- NPCs ---

void TAttractionSession::MsgGameNpcTalkReq() {
  TChara& chara = Chara();
  int32_t npcID = ReadNpcTalkRequest(FRecvBuf).NpcID;
  TEpisodeInstance* instance = Episode();
  if (!instance || !chara.Field || !instance->HasNpc(chara.Field->ID(), npcID)) return;
  instance->OnNpcDialogStart(chara, npcID);
}

void TAttractionSession::MsgGameNpcDialogSelectReq() {
  TChara& chara = Chara();
  TNpcDialogSelectRequest request = ReadNpcDialogSelectRequest(FRecvBuf);
  // An episode's dialog answer names its quest.
  int32_t questID = Required(request.QuestID);
  TEpisodeInstance* instance = Episode();
  // Only a dialog the episode showed this character is answered, and each showing once.
  if (!instance || !instance->TakeDialogAnswer(chara, request.ActionID)) return;
  instance->OnDialogSelected(chara, request.ActionID, request.Selection, questID);
}

// --- Episode objects ---

void TAttractionSession::MsgGameTakeUpObjectReq() {
  TChara& chara = Chara();
  int32_t objectID = ReadEpisodeObjectRequest(FRecvBuf).ObjectID;
  TEpisodeInstance* instance = Episode();
  TEpisodeObject* object = instance ? FindObject(*instance, chara, objectID) : nullptr;
  if (!object) {
    SendPacket(MakePacket<TMsgGameTakeUpObjectAns>(chara.ID, objectID, kRcFailure));
    return;
  }
  TakeUpObject(*instance, *object, chara);
}

void TAttractionSession::MsgGameTakeDownObjectReq() {
  TChara& chara = Chara();
  TEpisodeInstance* instance = Episode();
  if (!chara.KeepObject || !instance) return;
  // Read after the checks: a request with nothing to put down is dropped whatever its body.
  TTakeDownObjectRequest request = ReadTakeDownObjectRequest(FRecvBuf);
  TakeDownObject(*instance, *chara.KeepObject, chara, request.X, request.Y, false);
}

void TAttractionSession::MsgGamePushObjectReq() {
  TChara& chara = Chara();
  int32_t objectID = ReadEpisodeObjectRequest(FRecvBuf).ObjectID;
  TEpisodeInstance* instance = Episode();
  TEpisodeObject* object = instance ? FindObject(*instance, chara, objectID) : nullptr;
  if (!object) {
    SendPacket(MakePacket<TMsgGamePushObjectAns>(chara.ID, objectID, kRcFailure, 0, 0));
    return;
  }
  PushObject(*instance, *object, chara);
}

// --- Movement (checked as on the school service) ---

void TAttractionSession::MsgGameMoveExReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleMoveExReq(ReadMoveExRequest(FRecvBuf), chara);
}

void TAttractionSession::MsgGameMoveEndReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleMoveEndReq(ReadMoveEndRequest(FRecvBuf), chara);
}

void TAttractionSession::MsgGameSetPosReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleSetPosReq(ReadSetPosRequest(FRecvBuf), chara);
}

void TAttractionSession::MsgGameCharDirectReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleCharDirectReq(ReadCharDirectRequest(FRecvBuf), chara);
}

void TAttractionSession::MsgGameCharSitReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleCharSitReq(ReadCharSitRequest(FRecvBuf), chara);
}

void TAttractionSession::MsgGameCharStandReq() {
  if (Episode()) HandleCharStandReq(Chara());
}

// --- Chat: no commands here ---

void TAttractionSession::MsgGameChatReq() {
  TChara& chara = Chara();
  auto [emotIcon, args, text] = ReadChatRequest(FRecvBuf);
  if (text.empty() || text[0] == '/' || !Episode()) return;
  TChatTextColor color = chara.AuthType() == TAuthType::atGM ? TChatTextColor::ctcPurple : TChatTextColor::ctcBlack;
  chara.SendPacketToArea(MakePacket<TMsgGameChatNtf>(SpeakerOf(chara), color, emotIcon, 0, args, text), &chara);
}

// --- Combat (the school service's forms) ---

void TAttractionSession::MsgGameAttackReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleAttackReq(ReadAttackRequest(FRecvBuf), chara, World().Data());
}

void TAttractionSession::MsgGameSkillActiveReq() {
  if (!Episode()) return;
  TChara& chara = Chara();
  HandleSkillActiveReq(ReadSkillActiveRequest(FRecvBuf), chara, World().Data());
}
