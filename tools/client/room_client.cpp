/*
 * Drives one player through the town's episode gate, the lobby and a wait room, then into and out
 * of an episode, using the TWorldClient's school and attraction connections. Each step sends a
 * request on the school connection, then either waits for its answer ID with Expect or drains
 * pending frames with SyncSchool. A refused or missing answer throws. Note keeps the latest lobby
 * page so Rooms can return it after syncing.
 */
#include "client/room_client.h"

#include <stdexcept>

#include "protocol/messages/item_requests.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"

namespace client {

namespace {
constexpr int32_t kEpisodeGateType = 2;

// Waits up to kStepTimeout for the ID, drops other frames, and names the step in the error.
TFrame Expect(TFrameClient& client, uint16_t id, const char* step) {
  auto frame = client.ReceiveUntil(id, TWorldClient::kStepTimeout);
  if (!frame) throw std::runtime_error(std::string("no answer to ") + step);
  return *frame;
}
}  // namespace

int32_t FindEpisodeGate(const std::vector<TFrame>& fieldFrames) {
  for (const TFrame& frame : fieldFrames) {
    if (frame.ID != idTMsgObjectCreateNtf) continue;
    TPacketReader r = BodyReader(frame);
    int32_t id = r.ReadInt32();
    // Each creation notice starts with the object's ID and then its type, and a gate has type
    // kEpisodeGateType.
    if (r.ReadInt32() == kEpisodeGateType) return id;
  }
  return 0;
}

std::vector<int32_t> FindEpisodeGates(const std::vector<TFrame>& fieldFrames) {
  std::vector<int32_t> gates;
  for (const TFrame& frame : fieldFrames) {
    if (frame.ID != idTMsgObjectCreateNtf) continue;
    TPacketReader r = BodyReader(frame);
    int32_t id = r.ReadInt32();
    if (r.ReadInt32() == kEpisodeGateType) gates.push_back(id);
  }
  return gates;
}

void TRoomClient::Note(const std::vector<TFrame>& frames) {
  for (const TFrame& frame : frames)
    if (frame.ID == idTMsgLobbyPageInfoNtf) FRooms = ReadLobbyPageInfo(frame).Rooms;
}

std::vector<int32_t> TRoomClient::EnterLobby(int32_t gateObjectID) {
  FWorld.School.Send(TMsgObjectUseReq(gateObjectID));
  std::vector<TFrame> frames = FWorld.SyncSchool();
  // Pages shown on entering are kept for Rooms.
  Note(frames);
  for (const TFrame& frame : frames)
    if (frame.ID == idTMsgLobbyEnterNtf) return ReadLobbyEpisodes(frame);
  throw std::runtime_error("the gate opened no lobby");
}

uint16_t TRoomClient::MakeRoom(const std::string& title, int32_t episodeID, uint8_t teamCount,
                               const std::string& password) {
  FWorld.School.Send(TMsgLobbyReserveMakeRoomReq());
  TReserveMakeRoomView reserved = ReadReserveMakeRoomAns(Expect(FWorld.School, idTMsgLobbyReserveMakeRoomAns, "the room reservation"));
  // An RC of 1 is taken as accepted, here and at each later step.
  if (reserved.RC != 1) throw std::runtime_error("room reservation refused");
  FWorld.School.Send(TMsgLobbyMakeRoomReq(title, episodeID, teamCount, password));
  if (ReadLeadingRC(Expect(FWorld.School, idTMsgLobbyMakeRoomAns, "the room settings")) != 1)
    throw std::runtime_error("room settings refused");
  // The room's field is loaded and the school connection drained before the room number is
  // returned.
  FWorld.AwaitFieldLoading();
  FWorld.LoadField();
  FWorld.SyncSchool();
  return reserved.RoomID;
}

std::vector<TRoomInfo> TRoomClient::Rooms() {
  Note(FWorld.SyncSchool());
  return FRooms;
}

void TRoomClient::JoinRoom(uint16_t roomID, const std::string& password) {
  FWorld.School.Send(TMsgLobbyReserveJoinRoomReq(roomID));
  if (ReadReserveJoinRoomAns(Expect(FWorld.School, idTMsgLobbyReserveJoinRoomAns, "the place reservation")).RC != 1)
    throw std::runtime_error("place reservation refused");
  FWorld.School.Send(TMsgLobbyJoinRoomReq(password));
  if (ReadLeadingRC(Expect(FWorld.School, idTMsgLobbyJoinRoomAns, "the join")) != 1)
    throw std::runtime_error("join refused");
  FWorld.AwaitFieldLoading();
  FWorld.LoadField();
  FWorld.SyncSchool();
}

void TRoomClient::Ready(bool ready) {
  FWorld.School.Send(TMsgWaitRoomReadyReq(ready));
  FWorld.SyncSchool();
}

void TRoomClient::SelectTeam(uint8_t team) {
  FWorld.School.Send(TMsgWaitRoomSelectTeamReq(team));
  FWorld.SyncSchool();
}

void TRoomClient::Start() { FWorld.School.Send(TMsgWaitRoomStartReq()); }

TGotoSvr TRoomClient::AwaitGotoSvr() { return ReadGotoSvrNtf(Expect(FWorld.School, idTMsgGotoSvrNtf, "the start")); }

std::vector<TFrame> TRoomClient::EnterEpisode(const TGotoSvr& to) {
  // The address is the one the server advertises; our client stays on the host it knows.
  std::vector<TFrame> frames = FWorld.EnterAttraction(to.Port);
  // The school connection is closed only after the attraction entry has succeeded.
  FWorld.School.Close();
  std::vector<TFrame> loaded = FWorld.LoadEpisodeField();
  frames.insert(frames.end(), loaded.begin(), loaded.end());
  // What the episode adds after the field's information, until a short quiet. The team's HP
  // notes go on for as long as the episode runs, every two seconds of the world's clock (often
  // within the quiet on a fast one): they are kept but do not break the quiet.
  constexpr auto kQuiet = std::chrono::milliseconds(200);
  auto quietEnds = std::chrono::steady_clock::now() + kQuiet;
  // When the remaining time is at or below zero, Receive looks only once for a waiting frame.
  while (auto frame = FWorld.Attraction.Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
             quietEnds - std::chrono::steady_clock::now()))) {
    // Each frame other than the HP note pushes the end of the quiet 200 ms further on. The loop
    // stops when a Receive with the remaining time returns nothing.
    if (frame->ID != idTMsgGamePeriodicPlayerHpInfoNtf) quietEnds = std::chrono::steady_clock::now() + kQuiet;
    frames.push_back(std::move(*frame));
  }
  return frames;
}

void TRoomClient::ReturnToSchool() {
  TGotoSvr to = FWorld.LeaveAttraction();
  // The return order must name the school's port, because the client reconnects to the school host
  // it already knows.
  if (to.Port != FWorld.SchoolPort()) throw std::runtime_error("sent to another port than the school service's");
  FWorld.EnterSchool();
  FWorld.LoadField();
  // The attraction connection is closed only once the town is loaded again.
  FWorld.Attraction.Close();
}

void TRoomClient::LeaveRoom() {
  FWorld.School.Send(TMsgWaitRoomLeaveReq());
  // Frames before the leave notice are dropped.
  Expect(FWorld.School, idTMsgWaitRoomLeaveNtf, "leaving the room");
  FWorld.SyncSchool();
}

void TRoomClient::LeaveLobby() {
  FWorld.School.Send(TMsgLobbyLeaveReq());
  // No answer frame is awaited, and the town's field is reloaded directly.
  FWorld.AwaitFieldLoading();
  FWorld.LoadField();
}

}  // namespace client
