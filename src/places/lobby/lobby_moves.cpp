/*
 * Sends the client side of a character's moves. Each move checks the current field state and calls
 * SetFieldState. It then reads the state again, since the change can be refused, and sends menus,
 * pages or loading notices only once the move took. Page and episode-status refreshes go to the
 * other lobby members. A deserted room is freed at once, or left for the frame loop while an
 * instance exists.
 */
#include "places/lobby/lobby_moves.h"

#include <vector>

#include "places/lobby/global_room_list.h"
#include "places/lobby/lobby.h"
#include "places/lobby/room_records.h"
#include "places/lobby/wait_room.h"
#include "protocol/messages/field_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

namespace {
std::vector<int32_t> EpisodeIDsOf(const TLobby& lobby) {
  std::vector<int32_t> ids;
  for (const auto& episode : lobby.EpisodeList()) ids.push_back(episode->ID());
  return ids;
}

std::vector<TRoomInfo> RoomInfosOf(const TLobby& lobby) {
  std::vector<TRoomInfo> rooms;
  for (const auto& room : lobby.RoomList()) rooms.push_back(RoomInfoOf(*room));
  return rooms;
}

void SendLobbyMenu(TChara& chara, const TLobby& lobby) {
  chara.SendPacket(MakePacket<TMsgLobbyAvailableEpisodeInfoNtf>(EpisodeIDsOf(lobby)));
}

void SendFieldLoading(TChara& chara) {
  auto loading = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(chara), FieldLoadPlaceOf(chara));
  chara.SendPacket(loading);
}
}  // namespace

bool MoveToLobby(TChara& chara, TLobby& lobby) {
  // Only a character standing in a field may enter, so nothing is sent otherwise.
  if (chara.FieldState() != TFieldState::fsNormal) return false;
  chara.SetLobby(&lobby);
  chara.SetLobbyPage(kFirstLobbyPage);
  chara.SendPacket(MakePacket<TMsgLobbyEnterNtf>(EpisodeIDsOf(lobby)));
  // Runs before SetFieldState, whose place rules add the character to the lobby, so this list
  // holds only the other members.
  for (TChara* other : lobby.CharaList()) chara.SendPacket(MakePacket<TMsgLobbyEnterPcNtf>(PCInfoOf(*other)));
  chara.SetFieldState(TFieldState::fsLobby);
  // The change may have been refused. The lobby pointer and the enter notices are already set by
  // then, but no menu or page is sent.
  if (chara.FieldState() != TFieldState::fsLobby) return false;
  SendLobbyMenu(chara, lobby);
  chara.SendPacket(MakePacket<TMsgLobbyPageInfoNtf>(chara.LobbyPage(), RoomInfosOf(lobby)));
  for (const auto& episode : lobby.EpisodeList())
    chara.SendPacket(MakePacket<TMsgLobbyEpisodePageStatusNtf>(episode->ID(), episode->RoomExists()));
  return true;
}

void LobbyToRoom(TChara& chara) {
  TLobby* lobby = chara.Lobby();
  TWaitRoom* room = chara.Room();
  if (chara.FieldState() != TFieldState::fsLobby || !lobby || !room) return;
  // The rest of the lobby is refreshed first, leaving out the character that is going into the
  // room.
  SendPageInfoToLobby(*lobby, chara.LobbyPage(), &chara);
  SendEpisodeStatuses(*lobby, &chara);
  chara.SetFieldState(TFieldState::fsRoom);
  if (chara.FieldState() != TFieldState::fsRoom) return;
  // Team 1 goes to the owner, or to anyone while the room has fewer than two teams; otherwise team
  // 0. For example, a guest in a room set to 2 teams gets team 0.
  chara.TeamID = room->IsOwner(chara) || room->CurrentTeamCount() < 2 ? 1 : 0;
  chara.IsMoving = false;  // the posture was reset by the move
  SendFieldLoading(chara);
}

void RoomToLobby(TChara& chara) {
  TLobby* lobby = chara.Lobby();
  if (chara.FieldState() != TFieldState::fsRoom || !lobby) return;
  chara.SendPacket(MakePacket<TMsgWaitRoomLeaveNtf>());
  chara.SetFieldState(TFieldState::fsLobby);
  if (chara.FieldState() != TFieldState::fsLobby) return;
  SendLobbyMenu(chara, *lobby);
  // This time the whole lobby is refreshed, the returning character included, now that it sees the
  // menu again.
  SendPageInfoToLobby(*lobby, chara.LobbyPage(), nullptr);
  SendEpisodeStatuses(*lobby, nullptr);
}

void ReturnToField(TChara& chara) {
  if (chara.FieldState() != TFieldState::fsLobby) return;
  chara.SendPacket(MakePacket<TMsgLobbyLeaveNtf>());
  chara.SetFieldState(TFieldState::fsNormal);
  // The field the character came from is loaded again, as built by FieldLoadKindOf and
  // FieldLoadPlaceOf.
  SendFieldLoading(chara);
}

void MoveToEpisode(TChara& chara) {
  // Only a character that still names a room moves; the place rules put it in the instance's
  // arriving list.
  if (chara.Room()) chara.SetFieldState(TFieldState::fsEpisode);
}

TRoomMemberStatus MemberStatusOf(const TChara& chara) {
  if (!chara.RoomReady()) return rmsNotReady;
  // A ready member shows as started once its room has stopped waiting.
  return chara.Room() && !chara.Room()->IsWaiting() ? rmsReadyStarted : rmsReady;
}

void SetRoomReady(TChara& chara, bool value) {
  chara.StoreRoomReady(value);
  TWaitRoom* room = chara.Room();
  // The owner's mark is stored but not announced to the room.
  if (room && !room->IsOwner(chara))
    room->SendPacketToArea(MakePacket<TMsgWaitRoomPcStatusNtf>(chara.ID, MemberStatusOf(chara)), nullptr);
}

void SendPageInfo(const TLobby& lobby, int32_t page) {
  lobby.SendPacketWithSamePage(MakePacket<TMsgLobbyPageInfoNtf>(page, RoomInfosOf(lobby)), page);
}

void SendPageInfoToLobby(const TLobby& lobby, int32_t page, const TChara* excluded) {
  lobby.SendPacketToArea(MakePacket<TMsgLobbyPageInfoNtf>(page, RoomInfosOf(lobby)), excluded);
}

void SendEpisodeStatuses(const TLobby& lobby, const TChara* excluded) {
  for (const auto& episode : lobby.EpisodeList())
    lobby.SendPacketToArea(MakePacket<TMsgLobbyEpisodePageStatusNtf>(episode->ID(), episode->RoomExists()), excluded);
}

bool DissolveRoom(TWaitRoom& room, TChara* leaver) {
  if (leaver && leaver->Room() == &room) leaver->SetRoom(nullptr);
  if (!room.IsDeserted()) return false;
  // The room stays in the global list; UpdateInstances finds it deserted after the frame and frees
  // it on kFirstLobbyPage.
  if (room.Instance()) return true;  // the frame loop frees it
  // The page refreshed is the leaver's own page, or the first page when nobody left.
  FreeRoom(room, leaver ? leaver->LobbyPage() : kFirstLobbyPage);
  return true;
}

void FreeRoom(TWaitRoom& room, int32_t page) {
  // The lobby is taken before Free destroys the room; the room's destructor unregisters it and
  // calls OnFree.
  TLobby& lobby = room.Lobby();
  lobby.RoomList().Free(room);
  SendPageInfo(lobby, page);
}
