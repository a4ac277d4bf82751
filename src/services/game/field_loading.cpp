/*
 * Builds what a client receives after loading a normal field, plus the fixed-object part that the
 * episode sequence also uses. SendFieldInfoDoneNotify first clears the loading flag and hands room
 * characters to the room sequence. It returns without sending anything for other non-normal states
 * or when there is no field. Otherwise it runs in a fixed order: school info, fixed objects, the
 * done notice, regain, area monsters, area characters, the character to its area, and finally the
 * field-entered line, move interval and music.
 */
#include "services/game/field_loading.h"

#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/object_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "services/game/room_loading.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {
constexpr int kObjectTypeEpisodeGate = 2;
constexpr uint8_t kLobbyOpen = 1;
constexpr int32_t kFieldEnteredText = 4001;  // the client's "entered <field>" line
}  // namespace

void SendFixedObjects(TChara& chara) {
  // Both callers in these files check chara.Field before calling this.
  TField& field = *chara.Field;
  for (const auto& object : field.FieldObjectList) {
    chara.SendPacket(MakePacket<TMsgObjectCreateNtf>(FieldObjectInfoOf(*object)));
    // Each episode gate is also reported as an open lobby, right after its create notice.
    if (object->ObjectType == kObjectTypeEpisodeGate)
      chara.SendPacket(MakePacket<TMsgLobbyStateNtf>(object->ID, kLobbyOpen));
  }
  for (const auto& npc : field.NpcList)
    chara.SendPacket(MakePacket<TMsgGameNpcCreateNtf>(npc->ID, npc->ShellID, npc->Point.X, npc->Point.Y, npc->Dir));
  for (const auto& [id, gate] : field.WarpGateList)
    chara.SendPacket(TMsgGameTriggerActionNtf::CreateWarpGate(WarpGateInfoOf(*gate)));
}

void SendFieldInfoDoneNotify(TChara& chara) {
  chara.IsFieldLoading = false;
  if (chara.FieldState() == TFieldState::fsRoom) return SendRoomInfoDoneNotify(chara);
  // Wait rooms and episodes have their own sequences, built with their services.
  if (chara.FieldState() != TFieldState::fsNormal || !chara.Field) return;
  TField& field = *chara.Field;

  // Hunt fields are sent no school info.
  if (!field.IsHuntField()) chara.SendPacket(MakePacket<TMsgGameSchoolInfoNtf>(chara.School));
  SendFixedObjects(chara);
  // No field ID is sent here, whereas the episode sequence sends field.ID().
  chara.SendPacket(MakePacket<TMsgGameFieldInfoDoneNtf>(std::nullopt));
  chara.SetIsBasicRegain(true);

  // Monsters and characters are walked in two separate passes over the same area, so every monster
  // notice comes before any character notice.
  field.AreaProc(chara.Point(), [&](TAOIBlock& block) {
    for (TMonster* monster : block.MonsterList) {
      if (monster->IsDead()) continue;
      chara.SendPacket(MakePacket<TMsgGameMonInfoNtf>(MonsterInfoOf(*monster)));
      if (monster->IsMoving()) chara.SendPacket(MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(*monster)));
    }
  });
  field.AreaProc(chara.Point(), [&](TAOIBlock& block) {
    for (TChara* other : block.CharaList) {
      if (other == &chara) continue;
      chara.SendPacket(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(*other), false));
      chara.SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(other->ID, other->AtkSpeedF(), other->MoveSpeedF()));
      if (other->IsMoving) chara.SendPacket(MakePacket<TMsgGameMoveExNtf>(other->ID, other->Point(), other->NextPoint()));
    }
  });
  chara.SendPacketToArea(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(chara), true), &chara);
  chara.SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(chara.ID, chara.AtkSpeedF(), chara.MoveSpeedF()), &chara);

  chara.SendPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcRed, 0, kFieldEnteredText,
                                               std::vector<std::string>{field.Name()}, ""));
  chara.SendPacket(MakePacket<TMsgGameMoveIntervalNtf>(chara.MoveInterval));
  // Music is sent only when BGM is zero or more.
  if (field.BGM() >= 0) chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(field.BGM()));
}
