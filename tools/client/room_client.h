// TRoomClient: a player of our protocol client on its way from the town into an episode: it
// uses the town's episode gate, makes or joins a wait room, marks itself ready, starts, and
// follows the order to the attraction service. Works on a TWorldClient whose field is loaded.
// Used by the end-to-end tests and the episode bots; one instance per player, one thread.
// Every step throws when the server does not answer as expected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world_client.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/lobby_requests.h"

namespace client {

// The object ID of the first episode gate among a field's fixed objects, 0 when there is none.
int32_t FindEpisodeGate(const std::vector<TFrame>& fieldFrames);
// The object IDs of every episode gate among a field's fixed objects, in the order shown.
std::vector<int32_t> FindEpisodeGates(const std::vector<TFrame>& fieldFrames);

class TRoomClient {
 public:
  explicit TRoomClient(TWorldClient& world) : FWorld(world) {}

  // Uses the gate; the episodes its lobby offers.
  std::vector<int32_t> EnterLobby(int32_t gateObjectID);
  // Reserves and sets up a room, enters it and loads its field; the room's number.
  uint16_t MakeRoom(const std::string& title, int32_t episodeID, uint8_t teamCount, const std::string& password = "");
  // The rooms of the lobby's page as last shown (on entering the lobby and at every change
  // received since).
  std::vector<TRoomInfo> Rooms();
  // Reserves a place in the room and enters it with the password, field loaded.
  void JoinRoom(uint16_t roomID, const std::string& password = "");
  void Ready(bool ready);
  // Moves to the room's team (1 is the first).
  void SelectTeam(uint8_t team);
  // Sends the start (the owner starts the room; a member joins a running episode).
  void Start();
  // Waits for the order to change service, which every member gets at the start.
  TGotoSvr AwaitGotoSvr();
  // Follows the order to the attraction service: enters it, then lets the school connection go
  // and loads the episode's field; every frame of the entry and of the field's loading.
  std::vector<TFrame> EnterEpisode(const TGotoSvr& to);
  // Asks to go back, follows the order to the school service, loads the town again, and lets
  // the attraction connection go.
  void ReturnToSchool();

  // Back from the room to the lobby, and from the lobby to the town.
  void LeaveRoom();
  void LeaveLobby();

 private:
  // Keeps the last page shown among the frames.
  void Note(const std::vector<TFrame>& frames);

  TWorldClient& FWorld;
  std::vector<TRoomInfo> FRooms;
};

}  // namespace client
