/*
 * Sends an episode player the field-loaded sequence and records that the episode has started for
 * it. SendEpisodeFieldInfoDone wraps SendSequence so that EpisodeStart becomes true whether the
 * sequence finishes or throws. As a result, the play start, team and arrival packets go out only
 * on the character's first field load of the episode. The sequence ends with the instance's
 * OnFieldInfoDone hook, after the character has been shown to its area.
 */
#include "services/game/episode_field_loading.h"

#include "places/episode/episode_instance.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "protocol/result_codes.h"
#include "services/game/field_loading.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {
constexpr int32_t kEnterChatLine = 3001;  // "%s joined the episode" in the client's table
constexpr int32_t kMinimapNormal = 1, kMinimapFight = 2;

void SendSequence(TChara& chara, TEpisodeInstance& instance) {
  // This is cleared before the field check, so a character whose field is not one of the
  // instance's still leaves the loading state.
  chara.IsFieldLoading = false;
  if (!chara.Field || !instance.OwnsField(chara.Field)) return;
  TField& field = *chara.Field;
  const TEpisodeRoomInfo& room = instance.RoomInfo();
  if (!chara.EpisodeStart) {
    chara.SendPacket(MakePacket<TMsgAttrPlayStartNtf>(chara.ID, chara.Point(), uint8_t(room.TeamCount)));
    // Team scores are sent only for rooms with more than one team: one point notice for each of
    // the kTeams slots, then a single ranking.
    if (room.TeamCount > 1) {
      for (int team = 0; team < TEpisodeInstance::kTeams; ++team)
        chara.SendPacket(MakePacket<TMsgGameTeamPointNtf>(uint8_t(team), instance.TeamPoints[size_t(team)]));
      chara.SendPacket(MakePacket<TMsgGameTeamRankingNtf>(instance.TeamPoints, uint8_t(room.TeamCount)));
    }
    // Both the arrival and the chat line go to the rest of the instance, with the character itself
    // excluded.
    instance.SendPacket(MakePacket<TMsgGameEpisodeCharEnterNtf>(EpisodePlayerOf(chara)), &chara);
    instance.SendPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, kEnterChatLine,
                                                    std::vector<std::string>{chara.Name}, std::string()),
                        &chara);
  }
  // The minimap mode follows the room's CanPK flag.
  chara.SendPacket(MakePacket<TMsgGameChgMinimapNtf>(0, room.CanPK ? kMinimapFight : kMinimapNormal));
  SendFixedObjects(chara);
  chara.SendPacket(MakePacket<TMsgGameFieldInfoDoneNtf>(field.ID()));
  chara.SetIsBasicRegain(true);
  // Of the episode's objects, only the server-made ones are sent here; the field's fixed objects
  // went out with SendFixedObjects.
  for (const auto& [id, object] : field.EpisodeObjectList())
    if (object->IsServerCreated)
      chara.SendPacket(TMsgGameTriggerActionNtf::CreateObject(EpisodeObjectInfoOf(*object)));
  // A single pass over the area sends live monsters (with their step when moving), then every
  // other character with its speeds, its carried object and its current move.
  field.AreaProc(chara.Point(), [&](TAOIBlock& block) {
    for (TMonster* monster : block.MonsterList) {
      if (monster->IsDead()) continue;
      chara.SendPacket(MakePacket<TMsgGameMonInfoNtf>(MonsterInfoOf(*monster)));
      if (monster->IsMoving()) chara.SendPacket(MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(*monster)));
    }
    for (TChara* other : block.CharaList) {
      if (other == &chara) continue;
      chara.SendPacket(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(*other), false));
      chara.SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(other->ID, other->AtkSpeedF(), other->MoveSpeedF()));
      if (other->KeepObject)
        chara.SendPacket(MakePacket<TMsgGameTakeUpObjectAns>(other->ID, other->KeepObject->ObjectID, kRcSuccess));
      if (other->IsMoving) chara.SendPacket(MakePacket<TMsgGameMoveExNtf>(other->ID, other->Point(), other->NextPoint()));
    }
  });
  chara.SendPacketToArea(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(chara), true), &chara);
  chara.SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(chara.ID, chara.AtkSpeedF(), chara.MoveSpeedF()), &chara);
  instance.OnFieldInfoDone(chara);
}
}  // namespace

void SendEpisodeFieldInfoDone(TChara& chara, TEpisodeInstance& instance) {
  try {
    SendSequence(chara, instance);
  } catch (...) {
    // This is set even on failure, so a repeated load does not resend the first-field notices; the
    // exception still propagates to the caller.
    chara.EpisodeStart = true;
    throw;
  }
  chara.EpisodeStart = true;
}
