// EpisodeWalkthrough: a test fixture with the real server on a temporary root and up to three
// players of our protocol client who go from the town's gate offering an episode through the
// lobby and a started room into the episode's field; with the helpers the walk-throughs share
// to fight over sockets (attacks on the monsters the server announced) and to read the result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

#include "client/episode_strikes.h"
#include "client/room_client.h"
#include "client/world_client.h"
#include "support/frame_lists.h"
#include "support/test_server.h"

// Up to three players in one started room of an episode, inside the episode's field. One room
// on the whole server (MaxWaitRooms=1): a new one can only be made once the first is gone.
class EpisodeWalkthrough : public testing::Test {
 protected:
  static constexpr int32_t kLibraryHunt = 41;

  TTestServer Server{TTestServer::TSettingsMap{{"MaxWaitRooms", "1"}}};
  client::TWorldClient Players[3];
  const char* Names[3] = {"aki", "ben", "cho"};
  int PartySize = 3;
  int32_t Gate = 0;
  uint16_t Room = 0;
  // Every frame of each player's entry into the attraction service and the episode's field.
  std::vector<TFrame> Entries[3];

  // Starts the server (the test may change its root first) and takes the first `size` players
  // from the town's gate offering the episode through the lobby and the room into the episode;
  // those named in `secondTeam` play on the room's second team.
  void StartParty(int32_t episode = kLibraryHunt, int size = 3, uint8_t teams = 1, std::vector<int> secondTeam = {});

  // The last player gone, the room and its episode go at the next frame: asks until a new room
  // may be made, and answers its number (0 when none could).
  uint16_t ReserveRoomWhenFree(client::TWorldClient& player);
};

constexpr int32_t kClearedKind = 25, kFailedKind = 26;  // trigger action kinds

// The root's rows of the given episode monsters at level 0, which gives each one HP, so any
// blow kills it. A row's monster damage follows its HP: one point at most per two seconds.
void MakeMonstersFrail(const TTestServer& server, std::initializer_list<int32_t> types);

// The others of the party, whose frames are read as they come (into `Seen`) while one hunts.
struct TOnlooker {
  client::TWorldClient* Player;
  std::vector<TFrame>* Seen;
};

// One who strikes, and where it stands.
struct THunter {
  client::TWorldClient* Player;
  TMapPoint Stand;
};

// The hunters strike in turn at the monsters of the types they have been told of, each within
// reach of its stand, getting up when they fall, until `kills` have died by their blows; every frame each received
// meanwhile, in the hunters' order. `known`: those told of before the hunt began. A failure of
// the test when a minute passes first.
std::vector<std::vector<TFrame>> Hunt(const std::vector<THunter>& hunters, std::set<int32_t> types, int kills,
                                      const std::vector<TOnlooker>& onlookers = {},
                                      client::TKnownMonsters known = {});

// Whether the frames hold that NPC's dialog, or a trigger action of that kind.
bool HasDialog(const std::vector<TFrame>& frames, int32_t npc, int32_t dialog);
bool HasKind(const std::vector<TFrame>& frames, int32_t kind);

// Waits for a frame unless it is among those already seen; every frame received meanwhile is
// added to `seen`.
void AwaitUnlessSeen(client::TWorldClient& player, std::vector<TFrame>& seen, uint16_t id, const char* step);

// The one-team result, read with our client, names every member of the party.
void ExpectResultNaming(const std::vector<TFrame>& frames, const std::set<int32_t>& party);
