/*
 * Carries out the membership rules behind a character's field-state changes: notices to the lobby
 * and room members, owner hand-over, and hand-over to an episode's arriving list. Every room step
 * goes through LiveRoom, so a room the character still names after it was freed is dropped instead
 * of used. After a room step, DissolveRoom decides whether the room is freed now or left for the
 * frame loop.
 */
#include "places/lobby/lobby_places.h"

#include "base/log.h"
#include "places/episode/episode_instance.h"
#include "places/lobby/global_room_list.h"
#include "places/lobby/lobby.h"
#include "places/lobby/lobby_moves.h"
#include "places/lobby/wait_room.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

TWaitRoom* TLobbyPlaces::LiveRoom(const TChara& chara) const {
  TWaitRoom* room = chara.Room();
  // Checked against the global list, since a room can be freed while characters still point at it.
  return room && FRooms.Contains(room) ? room : nullptr;
}

void TLobbyPlaces::LeaveLobby(TChara& chara, TFieldState next) {
  TLobby* lobby = chara.Lobby();
  if (!lobby) return;
  LogFormat("LeaveLobby: %d(%s)", lobby->ID(), chara.Name);
  auto notice = MakePacket<TMsgLobbyLeavePcNtf>(chara.ID);
  lobby->SendPacketToArea(notice, nullptr);
  // The departure is told both to lobby members and to the members sitting in its rooms.
  lobby->SendPacketToRooms(notice);
  lobby->Remove(chara);
  // A character moving into a room keeps its lobby and its room, because it is about to take the
  // place it holds.
  if (next == TFieldState::fsRoom) return;
  // Whoever leaves the lobby for anywhere but a room gives up the place it held, so no room is
  // left behind with a reservation nobody will use.
  if (TWaitRoom* room = LiveRoom(chara)) {
    room->RemoveReserve(chara);
    // If DissolveRoom neither freed nor marked the room, the room still lives, so the page is
    // refreshed here to show the released place.
    if (!DissolveRoom(*room, &chara)) SendPageInfo(*lobby, chara.LobbyPage());
  }
  // This runs whether or not a live room was found, so a stale room pointer is dropped too.
  chara.SetRoom(nullptr);
  chara.SetLobby(nullptr);
}

void TLobbyPlaces::EnterLobby(TChara& chara) {
  TLobby* lobby = chara.Lobby();
  if (!lobby) return;
  LogFormat("EnterLobby: %d(%s)", lobby->ID(), chara.Name);
  lobby->Add(chara);
  auto notice = MakePacket<TMsgLobbyEnterPcNtf>(PCInfoOf(chara));
  lobby->SendPacketToArea(notice, nullptr);
  lobby->SendPacketToRooms(notice);
}

bool TLobbyPlaces::LeaveRoom(TChara& chara, TFieldState next) {
  TWaitRoom* room = LiveRoom(chara);
  // The room is already gone: only the stale pointer is cleared, and true lets the move go on.
  if (!room) {
    chara.SetRoom(nullptr);
    return true;
  }
  LogFormat("LeaveRoom: %s(%s)", room->Title(), chara.Name);
  // Room members see the character vanish from the field as well as from the member list.
  room->SendPacketToArea(MakePacket<TMsgGameOtherCharDisappearNtf>(chara.ID, false), &chara);
  room->SendPacketToArea(MakePacket<TMsgWaitRoomLeavePcNtf>(chara.ID), &chara);
  room->Remove(chara);

  TEpisodeInstance* instance = room->Instance();
  // The character goes into the started episode's arriving list. False returns without clearing
  // its room or lobby, and the room stays alive because its instance is not empty.
  if (instance && !room->IsWaiting() && next == TFieldState::fsEpisode) {
    instance->AddArriving(chara);
    return false;
  }
  if (room->IsOwner(chara)) {
    // The first member present takes over; without one, the first character holding a place.
    TChara* heir = room->CharaList().Empty() ? nullptr : room->CharaList()[0];
    if (!heir && !room->ReserveList().empty()) heir = room->ReserveList().front();
    room->SetOwnerChara(heir);
    if (heir && !room->CharaList().Empty())
      room->SendPacketToArea(MakePacket<TMsgWaitRoomSelectBossNtf>(heir->ID), nullptr);
  }
  // Statuses and teams are resent only while no instance exists or the room still waits.
  if (!instance || room->IsWaiting()) {
    for (TChara* member : room->CharaList())
      room->SendPacketToArea(MakePacket<TMsgWaitRoomPcStatusNtf>(member->ID, MemberStatusOf(*member)), nullptr);
    for (TChara* member : room->CharaList())
      room->SendPacketToArea(MakePacket<TMsgWaitRoomSelectTeamNtf>(member->ID, member->TeamID), nullptr);
  }
  DissolveRoom(*room, &chara);
  chara.SetRoom(nullptr);
  // A return to the lobby keeps the lobby; any other destination clears it.
  if (next != TFieldState::fsLobby) chara.SetLobby(nullptr);
  return true;
}

void TLobbyPlaces::EnterRoom(TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  if (!room) return;
  LogFormat("EnterRoom: %s(%s)", room->Title(), chara.Name);
  room->Add(chara);
}

void TLobbyPlaces::LeaveEpisode(TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  if (!room) {
    chara.SetRoom(nullptr);
    return;
  }
  // The instance lets go of the character before DissolveRoom checks whether the room is deserted.
  if (TEpisodeInstance* instance = room->Instance()) instance->LeaveCharacter(chara);
  DissolveRoom(*room, &chara);
  chara.SetRoom(nullptr);
}

void TLobbyPlaces::EnterEpisode(TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  if (room && room->Instance()) room->Instance()->EnterCharacter(chara);
}

// Unlike LeaveRoom, this sends no notices. It clears presence, reservation and the instance's hold
// on the character all at once.
void TLobbyPlaces::DropRoom(TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  if (room) {
    room->Remove(chara);
    room->RemoveReserve(chara);
    if (TEpisodeInstance* instance = room->Instance()) {
      // A throw from the instance is logged, so the room can still be dissolved and the pointer
      // cleared.
      try {
        instance->LeaveCharacter(chara);
      } catch (const std::exception& e) {
        LogErrorFormat("DropRoom: %s", e.what());
      }
    }
    DissolveRoom(*room, &chara);
  }
  chara.SetRoom(nullptr);
}

void TLobbyPlaces::SendToLobby(const TChara& chara, const IKelPacket& packet, const TChara* excluded) {
  if (TLobby* lobby = chara.Lobby()) lobby->SendPacketToArea(packet, excluded);
}

void TLobbyPlaces::SendToRoom(const TChara& chara, const IKelPacket& packet, const TChara* excluded) {
  if (TWaitRoom* room = LiveRoom(chara)) room->SendPacketToArea(packet, excluded);
}

TFieldList* TLobbyPlaces::EpisodeFields(const TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  // Null without a live room or before its instance is made.
  return room && room->Instance() ? &room->Instance()->FieldList() : nullptr;
}

int32_t TLobbyPlaces::RoomFieldID(const TChara& chara) {
  TWaitRoom* room = LiveRoom(chara);
  // 0 without a live room.
  return room ? room->FieldID() : 0;
}
