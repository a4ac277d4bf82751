#include "services/game/field_loading.h"

#include "services/game/packets/chat_packets.h"
#include "services/game/packets/combat_packets.h"
#include "services/game/packets/entry_packets.h"
#include "services/game/packets/field_packets.h"
#include "services/game/packets/move_packets.h"
#include "services/game/packets/object_packets.h"
#include "services/game/packets/trigger_action_packets.h"
#include "world/chara.h"
#include "world/field.h"
#include "world/monster.h"

namespace {
constexpr int kObjectTypeEpisodeGate = 2;
constexpr uint8_t kLobbyOpen = 1;
constexpr int32_t kFieldEnteredText = 4001;  // the client's "entered <field>" line
}  // namespace

void SendFixedObjects(TChara& chara) {
  TField& field = *chara.Field;
  for (const auto& object : field.FieldObjectList) {
    chara.SendPacket(MakePacket<TMsgObjectCreateNtf>(*object));
    if (object->ObjectType == kObjectTypeEpisodeGate)
      chara.SendPacket(MakePacket<TMsgLobbyStateNtf>(object->ID, kLobbyOpen));
  }
  // The field's NPCs are announced here once the NPC code places them on fields.
  for (const auto& [id, gate] : field.WarpGateList)
    chara.SendPacket(TMsgGameTriggerActionNtf::CreateWarpGate(*gate));
}

void SendFieldInfoDoneNotify(TChara& chara) {
  chara.IsFieldLoading = false;
  // Wait rooms and episodes have their own sequences, built with their services.
  if (chara.FieldState() != TFieldState::fsNormal || !chara.Field) return;
  TField& field = *chara.Field;

  if (!field.IsHuntField()) chara.SendPacket(MakePacket<TMsgGameSchoolInfoNtf>(chara.School));
  SendFixedObjects(chara);
  chara.SendPacket(MakePacket<TMsgGameFieldInfoDoneNtf>(nullptr));
  chara.SetIsBasicRegain(true);

  field.AreaProc(chara.Point(), [&](TAOIBlock& block) {
    for (TMonster* monster : block.FMonsterList) {
      if (monster->IsDead()) continue;
      chara.SendPacket(MakePacket<TMsgGameMonInfoNtf>(*monster));
      if (monster->IsMoving()) chara.SendPacket(MakePacket<TMsgGameMonMoveNtf>(*monster));
    }
  });
  field.AreaProc(chara.Point(), [&](TAOIBlock& block) {
    for (TChara* other : block.FCharaList) {
      if (other == &chara) continue;
      chara.SendPacket(MakePacket<TMsgGameOtherCharInfoNtf>(*other, false));
      chara.SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(*other));
      if (other->IsMoving) chara.SendPacket(MakePacket<TMsgGameMoveExNtf>(*other));
    }
  });
  chara.SendPacketToArea(MakePacket<TMsgGameOtherCharInfoNtf>(chara, true), &chara);
  chara.SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(chara), &chara);

  chara.SendPacket(MakePacket<TMsgGameChatNtf>(nullptr, TChatTextColor::ctcRed, 0, kFieldEnteredText,
                                               std::vector<std::string>{field.Name()}, ""));
  chara.SendPacket(MakePacket<TMsgGameMoveIntervalNtf>(chara));
  if (field.BGM() >= 0) chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(field.BGM()));
}
