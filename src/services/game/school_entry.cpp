// The school session's handlers of entering the world, loading fields, warps, the revival at
// school and the use of fixed objects.
#include "places/game_world.h"
#include "base/tick.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/item_packets.h"
#include "protocol/messages/item_use_requests.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/object_packets.h"
#include "protocol/messages/time_messages.h"
#include "services/game/field_loading.h"
#include "services/game/login_hooks.h"
#include "services/game/movement_requests.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/world_env.h"

void TSchoolSession::MsgEnterSvrReq() {
  TChara* chara = ReadEnterSvrReq();
  // An unreadable entry request ends the connection before any state changes.
  if (!chara) {
    Disconnect();
    return;
  }
  Player = chara;
  RecordFramesOf(chara->AccountID());
  chara->DeletePastStarItems();
  chara->SetContext(this);
  // The previous server is kept before being overwritten, so the login hook below can tell a first
  // entry from a return.
  TServerFrom previous = chara->ServerFrom;
  chara->ServerFrom = TServerFrom::sfSchool;
  chara->SetCharaLogin(true);
  chara->SetFieldState(TFieldState::fsNormal);

  // The client receives time, world time, speeds and the entry notice before its own character
  // state and title.
  SendPacket(MakePacket<TMsgTimeNtf>(TickCount()));
  SendPacket(MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonEnter, World().WorldTime()));
  SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(chara->ID, chara->AtkSpeedF(), chara->MoveSpeedF()));
  SendPacket(MakePacket<TMsgEnterScsNtf>());
  SendPacket(MakePacket<TMsgGameCharInfoNtf>(PlayInfoOf(*chara), InventoryOf(*chara), EffectInfoOf(*chara), chara->Dir()));
  SendPacket(MakePacket<TMsgGamePromoteInfoNtf>(chara->ID));
  SendPacket(MakePacket<TMsgGameEquipTitleAns>(1, chara->ID, chara->TitleID()));
  auto loading = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(*chara), FieldLoadPlaceOf(*chara));
  // Skipped when the loading notice has no body, that is, when the character's state gave no field
  // to load.
  if (loading->BodySize() > 0) SendPacket(loading);
  // Only in a hunt field with a weapon does the client get the frame request; its answer arrives
  // at MsgGameWeaponFrameInfoAns.
  if (chara->Field && chara->Field->IsHuntField() && chara->Weapon)
    SendPacket(MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(*chara->Weapon)));

  // Only the first entry after the login service, not a return from an episode.
  if (previous == TServerFrom::sfLogin) RunOnLoginHook(World(), *chara);
}

void TSchoolSession::MsgTimeReq() { SendPacket(MakePacket<TMsgTimeNtf>(TickCount())); }

void TSchoolSession::MsgGuideBoardLeaveReq() { SendPacket(MakePacket<TMsgGuideBoardLeaveNtf>()); }

void TSchoolSession::MsgGameWeaponFrameInfoAns() {
  TChara& chara = Chara();
  // Shows the equipped weapon to the whole area, star weapons through the Byul form with EC 0;
  // without a weapon only the character's own status is sent.
  if (TEquippableItem* weapon = chara.Weapon) {
    if (weapon->IsStar())
      chara.SendPacketToArea(MakePacket<TMsgGameEquipByulBeItemAns>(0, chara.ID, EquipItemInfoOf(*weapon)), nullptr);
    else
      chara.SendPacketToArea(MakePacket<TMsgGameEquipBeItemAns>(chara.ID, EquipItemInfoOf(*weapon)), nullptr);
  }
  SendPacket(MakePacket<TMsgGameSetHpNtf>(chara.CurrentHP()));
  SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(chara)));
  SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(chara.ChargePoint, chara.GaugeMax, chara.GaugeCurrent));
  chara.SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(chara.ID, chara.AtkSpeedF(), chara.MoveSpeedF()), nullptr);
}

void TSchoolSession::MsgGameFieldLoadingDoneReq() { SendFieldInfoDoneNotify(Chara()); }

void TSchoolSession::MsgObjectUseReq() {
  TChara& chara = Chara();
  int32_t objectID = ReadObjectUseRequest(FRecvBuf).ObjectID;
  // -1 means not found, also when the character has no field.
  int index = chara.Field ? chara.Field->FieldObjectList.IndexOfObjectID(objectID) : -1;
  if (index < 0) {
    // Unknown objects get -1 with the requested ID.
    SendPacket(MakePacket<TMsgObjectUseAns>(-1, objectID));
    return;
  }
  TFieldObject& object = chara.Field->FieldObjectList[size_t(index)];
  // Vending machines, lockers, hair dressers and episode gates open their screens before the
  // answer; every type is answered.
  OpenFieldObject(object);
  SendPacket(MakePacket<TMsgObjectUseAns>(0, object.ID));
}

void TSchoolSession::MsgGameWarpReq() {
  TChara& chara = Chara();
  // An unresolved gate ends the request without any answer.
  if (const TWarpGate* gate = RequestedWarpGate(ReadWarpRequest(FRecvBuf), chara))
    chara.StartMoveToField(gate->DestFieldID, gate->DestX, gate->DestY, TMoveMethod::mmWarp);
}

void TSchoolSession::MsgGameWarpDoneReq() {
  TChara& chara = Chara();
  // The field-done sequence goes before the warp result with the new field and point.
  SendFieldInfoDoneNotify(chara);
  SendPacket(MakePacket<TMsgGameWarpResultNtf>(FieldIDOf(chara.Field), chara.Point()));
}

void TSchoolSession::MsgGameRevivalCharSchoolReq() {
  TChara& chara = Chara();
  // The answer goes out before the character revives and moves.
  SendPacket(MakePacket<TMsgGameRevivalCharSchoolAns>(1));
  // A dead character comes back with half its HP; without this it would stay down for good.
  chara.Revive();
  TFieldList* fields = chara.Env().Fields;
  // A missing field list or a saved field not in it resets the save to the start field and point.
  if (!fields || !fields->FindByID(chara.SaveFieldId)) {
    chara.SaveFieldId = kStartFieldID;
    chara.SavePoint = kStartPoint;
  }
  // Revival always travels by warp to the saved place.
  chara.StartMoveToField(chara.SaveFieldId, chara.SavePoint.X, chara.SavePoint.Y, TMoveMethod::mmWarp);
}
