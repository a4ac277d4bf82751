/*
 * Sends a wait-room entrant the room's state after its field loads and announces the entrant to
 * the rest. The order matters: field-done and position correction come first, then the other
 * characters and speeds, the field text, move interval and music, then the wait-room entry,
 * members' marks, teams, boss and room settings, and last the lobby page.
 */
#include "services/game/room_loading.h"

#include "places/lobby/lobby_moves.h"
#include "places/lobby/room_records.h"
#include "places/lobby/wait_room.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/world_env.h"

namespace {
constexpr int32_t kFieldEnteredText = 4001;  // the client's "entered <field>" line

IKelPacket AtkMovOf(const TChara& c) { return MakePacket<TMsgGameAtkMovChangeNtf>(c.ID, c.AtkSpeedF(), c.MoveSpeedF()); }
}  // namespace

void SendRoomInfoDoneNotify(TChara& chara) {
  TWaitRoom* room = chara.Room();
  // Leaves without sending anything unless the character is in room state and listed among its
  // room's members.
  if (chara.FieldState() != TFieldState::fsRoom || !room || !room->CharaList().Contains(&chara)) return;
  const TCharaList& members = room->CharaList();

  chara.SendPacket(MakePacket<TMsgGameFieldInfoDoneNtf>(std::nullopt));
  // A null exclusion sends the correction to every member, the entrant included.
  room->SendPacketToArea(MakePacket<TMsgGamePosCorrectNtf>(chara.ID, chara.Point()), nullptr);
  for (TChara* other : members) {
    if (other == &chara) continue;
    chara.SendPacket(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(*other), false));
    chara.SendPacket(AtkMovOf(*other));
  }
  room->SendPacketToArea(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(chara), true), &chara);
  room->SendPacketToArea(AtkMovOf(chara), &chara);
  chara.SetIsBasicRegain(true);

  TFieldList* fields = chara.Env().Fields;
  if (TField* shown = fields ? fields->FindByID(room->FieldID()) : nullptr)
    chara.SendPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcRed, 0, kFieldEnteredText,
                                                 std::vector<std::string>{shown->Name()}, ""));
  chara.SendPacket(MakePacket<TMsgGameMoveIntervalNtf>(chara.MoveInterval));
  // Music is sent only for a field whose BGM value is not negative.
  if (chara.Field && chara.Field->BGM() >= 0) chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(chara.Field->BGM()));

  chara.SendPacket(MakePacket<TMsgWaitRoomEnterNtf>());
  // This loop also sends the entrant its own entry, so its list includes itself.
  for (TChara* member : members) chara.SendPacket(MakePacket<TMsgWaitRoomEnterPcNtf>(PCInfoOf(*member)));
  room->SendPacketToArea(MakePacket<TMsgWaitRoomEnterPcNtf>(PCInfoOf(chara)), &chara);
  room->SendPacketToArea(MakePacket<TMsgWaitRoomPcStatusNtf>(chara.ID, MemberStatusOf(chara)), &chara);
  room->SendPacketToArea(MakePacket<TMsgWaitRoomSelectTeamNtf>(chara.ID, chara.TeamID), &chara);

  // Falls back to the first member when the owner is absent or not listed; the guard above keeps
  // members non-empty, so members[0] exists.
  TChara* boss = room->OwnerChara() && members.Contains(room->OwnerChara()) ? room->OwnerChara() : members[0];
  chara.SendPacket(MakePacket<TMsgWaitRoomSelectBossNtf>(boss->ID));
  for (TChara* member : members)
    chara.SendPacket(MakePacket<TMsgWaitRoomPcStatusNtf>(member->ID, MemberStatusOf(*member)));
  for (TChara* member : members) chara.SendPacket(MakePacket<TMsgWaitRoomSelectTeamNtf>(member->ID, member->TeamID));

  chara.SendPacket(MakePacket<TMsgWaitRoomInfoNtf>(WaitRoomInfoOf(*room)));
  SendPageInfo(room->Lobby(), chara.LobbyPage());
}
