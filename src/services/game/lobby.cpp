// The school session's handlers of lobbies and wait rooms: leaving the lobby, making, setting
// up, joining and cancelling rooms, teams, ready marks and the start that sends the members to
// the attraction service. Every request is checked against where the sender really is: the
// lobby it stands in, the room it holds a place in or is a member of, whether it owns it.
#include <optional>

#include "base/log.h"
#include "base/settings.h"
#include "net/server_base.h"
#include "places/game_world.h"
#include "places/lobby/episode.h"
#include "places/lobby/lobby.h"
#include "places/lobby/lobby_moves.h"
#include "places/lobby/room_records.h"
#include "places/lobby/wait_room.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/notice_packets.h"
#include "services/game/school_session.h"
#include "services/service_deps.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

namespace {
constexpr int32_t kEpisodeNotOffered = 4019;
constexpr int32_t kWrongPassword = 4030;
const char kRoomLimitText[] = "ルーム作成数の上限に達しています.";
const char kQuickJoinText[] = "*現在未実装です*";
const char kInviteText[] = "招待は現在未実装です";

IKelPacket ErrorNumber(int32_t number) { return MakePacket<TMsgErrMsgNtf>(number, std::vector<std::string>{}, ""); }
IKelPacket ErrorText(const std::string& text) { return MakePacket<TMsgErrMsgNtf>(0, std::vector<std::string>{}, text); }

// Page information to the lobby page (or the lobby without the character) and the episode
// statuses to the lobby without the character.
void RefreshLobby(const TChara& chara, TLobby& lobby, bool pageToOthers) {
  if (pageToOthers)
    SendPageInfoToLobby(lobby, chara.LobbyPage(), &chara);
  else
    SendPageInfo(lobby, chara.LobbyPage());
  SendEpisodeStatuses(lobby, &chara);
}
}  // namespace

TLobby* TSchoolSession::CurrentLobby() const {
  TChara& chara = Chara();
  return chara.FieldState() == TFieldState::fsLobby ? chara.Lobby() : nullptr;
}

TWaitRoom* TSchoolSession::HeldRoom() const {
  TWaitRoom* room = Chara().Room();
  return room && World().Rooms().Contains(room) ? room : nullptr;
}

TWaitRoom* TSchoolSession::CurrentRoom() const {
  TChara& chara = Chara();
  TWaitRoom* room = HeldRoom();
  return chara.FieldState() == TFieldState::fsRoom && room && room->CharaList().Contains(&chara) ? room : nullptr;
}

// --- Lobby ---

void TSchoolSession::MsgLobbyLeaveReq() { ReturnToField(Chara()); }

void TSchoolSession::MsgLobbySelectPageReq() { SendPacket(MakePacket<TMsgLobbySelectPageAns>(false)); }

void TSchoolSession::MsgLobbyReserveMakeRoomReq() {
  TChara& chara = Chara();
  TLobby* lobby = CurrentLobby();
  auto fail = [this] { SendPacket(MakePacket<TMsgLobbyReserveMakeRoomAns>(std::nullopt)); };
  // One room per character, made from the lobby only.
  if (!lobby || chara.Room()) return fail();
  if (World().Rooms().LimitReached()) {
    SendPacket(ErrorText(kRoomLimitText));
    return fail();
  }
  TWaitRoom* room = nullptr;
  try {
    room = &lobby->RoomList().Create();
  } catch (const std::exception& e) {
    LogError(e.what());
    return fail();
  }
  chara.SetRoom(room);
  room->SetOwnerChara(&chara);
  room->AddReserve(chara);
  RefreshLobby(chara, *lobby, false);
  SendPacket(MakePacket<TMsgLobbyReserveMakeRoomAns>(TReservedRoom{uint16_t(room->ID()), uint16_t(lobby->ID())}));
}

void TSchoolSession::MsgLobbyMakeRoomReq() {
  TChara& chara = Chara();
  TRoomSettingsRequest request = ReadMakeRoomRequest(FRecvBuf);
  TLobby* lobby = CurrentLobby();
  if (!lobby) return;
  TEpisode* episode = lobby->EpisodeList().Find(request.EpisodeID);
  if (!episode) {
    SendPacket(ErrorNumber(kEpisodeNotOffered));
    SendPacket(MakePacket<TMsgLobbyMakeRoomAns>(0));
    return;
  }
  TWaitRoom* room = HeldRoom();
  if (!room) return;
  // Only the owner sets up its new room, once.
  if (!room->IsOwner(chara) || !room->IsReserved(chara) || room->Episode() || &room->Lobby() != lobby) {
    SendPacket(MakePacket<TMsgLobbyMakeRoomAns>(0));
    return;
  }
  room->RemoveReserve(chara);
  room->ChangeSettings(request.Title, episode, request.Password, request.TeamCount);
  SendPacket(MakePacket<TMsgLobbyMakeRoomAns>(1));
  LobbyToRoom(chara);
}

void TSchoolSession::MsgLobbyCancelMakeRoomReq() {
  TChara& chara = Chara();
  TLobby* lobby = CurrentLobby();
  if (!lobby) return;
  if (TWaitRoom* room = HeldRoom()) {
    // Only the sender's own place goes; the room goes with it when nobody else is left.
    room->RemoveReserve(chara);
    DissolveRoom(*room, &chara);
  }
  chara.SetRoom(nullptr);
  RefreshLobby(chara, *lobby, false);
}

void TSchoolSession::MsgLobbyReserveJoinRoomReq() {
  TChara& chara = Chara();
  TReserveJoinRoomRequest request = ReadReserveJoinRoomRequest(FRecvBuf);
  TLobby* lobby = CurrentLobby();
  if (!lobby) return;
  TWaitRoom* room = lobby->RoomList().GetRoomByID(request.RoomID);
  if (!room || !room->Episode()) return;
  // A character holds one place at a time.
  bool open = !chara.Room() && room->TakenPlaces() < room->MaxUserCount() && !room->Instance();
  if (!open) {
    SendPacket(MakePacket<TMsgLobbyReserveJoinRoomAns>(std::nullopt));
    return;
  }
  chara.SetRoom(room);
  room->AddReserve(chara);
  RefreshLobby(chara, *lobby, true);
  SendPacket(MakePacket<TMsgLobbyRoomInfoNtf>(RoomInfoOf(*room)));
  TReservedPlace place{{uint16_t(room->ID()), uint16_t(lobby->ID())}, uint16_t(room->Status()), PCInfoOf(chara)};
  SendPacket(MakePacket<TMsgLobbyReserveJoinRoomAns>(place));
}

void TSchoolSession::MsgLobbyJoinRoomReq() {
  TChara& chara = Chara();
  TJoinRoomRequest request = ReadJoinRoomRequest(FRecvBuf);
  TWaitRoom* room = HeldRoom();
  if (!CurrentLobby() || !room || !room->IsReserved(chara)) {
    SendPacket(MakePacket<TMsgLobbyJoinRoomAns>(0));
    return;
  }
  if (request.Password != room->Password()) {
    SendPacket(ErrorNumber(kWrongPassword));
    SendPacket(MakePacket<TMsgLobbyJoinRoomAns>(0));
    return;
  }
  SendPacket(MakePacket<TMsgLobbyJoinRoomAns>(1));
  room->RemoveReserve(chara);
  LobbyToRoom(chara);
}

void TSchoolSession::MsgLobbyCancelJoinRoomReq() {
  TChara& chara = Chara();
  TLobby* lobby = CurrentLobby();
  if (!lobby) return;
  TWaitRoom* room = HeldRoom();
  if (!room) return;
  room->RemoveReserve(chara);
  DissolveRoom(*room, &chara);
  chara.SetRoom(nullptr);
  SendPageInfoToLobby(*lobby, chara.LobbyPage(), &chara);
  SendEpisodeStatuses(*lobby, &chara);
}

void TSchoolSession::MsgLobbyQuickJoinRoomReq() {
  TLobby* lobby = CurrentLobby();
  SendPacket(MakePacket<TMsgLobbyQuickJoinRoomAns>(0));
  if (lobby && lobby->RoomList().Count() > 0) SendPacket(ErrorText(kQuickJoinText));
}

// --- Wait room ---

void TSchoolSession::MsgWaitRoomLeaveReq() { RoomToLobby(Chara()); }

void TSchoolSession::MsgWaitRoomEditReq() {
  TChara& chara = Chara();
  TRoomSettingsRequest request = ReadWaitRoomEditRequest(FRecvBuf);
  TWaitRoom* room = CurrentRoom();
  TEpisode* episode = room ? room->Lobby().EpisodeList().Find(request.EpisodeID) : nullptr;
  // Only the owner edits, and only before the start: a running instance keeps its episode.
  if (!episode || !room->IsOwner(chara) || !room->IsWaiting()) {
    SendPacket(MakePacket<TMsgWaitRoomEditAns>(0));
    return;
  }
  room->ChangeSettings(request.Title, episode, request.Password, request.TeamCount);
  room->SendPacketToArea(MakePacket<TMsgWaitRoomInfoNtf>(WaitRoomInfoOf(*room)), nullptr);
  SendPacket(MakePacket<TMsgWaitRoomEditAns>(1));
  SendPageInfo(room->Lobby(), chara.LobbyPage());
}

void TSchoolSession::MsgWaitRoomSelectTeamReq() {
  TChara& chara = Chara();
  uint8_t team = ReadSelectTeamRequest(FRecvBuf).Team;
  TWaitRoom* room = CurrentRoom();
  if (!room) return;
  // Teams are numbered from 1 in the room; another number leaves the member where it was and
  // shows it so again.
  if (team < 1 || team > room->CurrentTeamCount()) {
    SendPacket(MakePacket<TMsgWaitRoomSelectTeamNtf>(chara.ID, chara.TeamID));
    return;
  }
  chara.TeamID = team;
  room->SendPacketToArea(MakePacket<TMsgWaitRoomSelectTeamNtf>(chara.ID, chara.TeamID), nullptr);
}

void TSchoolSession::MsgWaitRoomTestInviteReq() {
  int32_t invited = ReadTestInviteRequest(FRecvBuf).InvitedChara;
  SendPacket(ErrorText(kInviteText));
  SendPacket(MakePacket<TMsgWaitRoomTestInviteAns>(invited, 0));
}

void TSchoolSession::MsgWaitRoomReadyReq() {
  bool ready = ReadReadyRequest(FRecvBuf).Ready;
  if (CurrentRoom()) SetRoomReady(Chara(), ready);
}

void TSchoolSession::SendToEpisode(TChara& member) {
  member.SetIsBasicRegain(false);
  member.SendPacket(MakePacket<TMsgLobbyLeaveNtf>());
  member.SendPacket(MakePacket<TMsgLeaveScsNtf>());
  const ISessionConnection* link = ConnectionOf(member.Context());
  uint32_t address = link ? Server().GetServerIP(*link) : Server().GetServerIP(Context());
  member.SendPacket(MakePacket<TMsgGotoSvrNtf>(address, Deps().Settings.AttractionPort));
  MoveToEpisode(member);
}

void TSchoolSession::MsgWaitRoomStartReq() {
  TChara& chara = Chara();
  TWaitRoom* room = CurrentRoom();
  if (!room || !room->Episode()) return;
  auto statuses = [room] {
    for (TChara* member : room->CharaList())
      room->SendPacketToArea(MakePacket<TMsgWaitRoomPcStatusNtf>(member->ID, MemberStatusOf(*member)), nullptr);
  };

  if (!room->IsWaiting()) {
    // The episode runs: the sender follows the others alone.
    if (!room->Instance()) return;
    SetRoomReady(chara, true);
    statuses();
    if (chara.TeamID > 0) --chara.TeamID;
    SendToEpisode(chara);
    return;
  }
  if (!room->IsOwner(chara)) return;
  room->SetIsWaiting(false);
  if (!room->MakeEpisodeInstance()) {
    // Nothing to play: the room stays as it was.
    room->SetIsWaiting(true);
    LogErrorFormat("Episode: %d のインスタンスを作成できません", room->Episode()->ID());
    return;
  }
  SendPageInfo(room->Lobby(), chara.LobbyPage());
  SetRoomReady(chara, true);
  statuses();
  room->SendPacketToArea(MakePacket<TMsgWaitRoomInfoNtf>(WaitRoomInfoOf(*room)), nullptr);
  for (TChara* member : room->CharaList())
    if (member->TeamID > 0) --member->TeamID;
  // Each move takes the member out of the room; one that stays (a failed move) ends the walk.
  while (!room->CharaList().Empty()) {
    TChara* first = room->CharaList()[0];
    SendToEpisode(*first);
    if (World().Rooms().Contains(room) && !room->CharaList().Empty() && room->CharaList()[0] == first) break;
    if (!World().Rooms().Contains(room)) break;
  }
}
