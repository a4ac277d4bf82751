// WorldPlayers: a test fixture with the server's world and services in the test's own process
// (TInProcessWorld, loaded from the sample world on a temporary root) and players of our
// client that join, enter the school service and load the town. Each test gets its own world,
// so characters of one test never meet another's. The server handles each frame before Send
// returns; the helpers still read a player's frames up to an answer to a clock request, which
// orders them after everything the server did before, as over a socket.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/frame_lists.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"

// One request that reports the sender's cell, named for the test's messages.
struct TPositionReport {
  const char* What;
  IKelPacket Packet;
};
// Every request that reports a cell, each carrying `cell`: a step from it (one cell down), a
// walk's end on it and the two placings on it.
std::vector<TPositionReport> PositionReportsOf(TMapPoint cell);
// The body of the correction that puts the character back on `cell`.
std::vector<uint8_t> PosCorrectionBody(int32_t charaID, TMapPoint cell);

class WorldPlayers : public testing::Test {
 protected:
  // The town and where a new character stands in it.
  static constexpr int32_t kTownID = 90;
  static constexpr TMapPoint kStart{124, 165};

  // Settings of the world; a test may change them before the first player is made.
  TInProcessWorld::TSettingsMap Settings;
  // Files written into the root (path relative to it, content) before the world loads.
  std::vector<std::pair<std::string, std::string>> RootFiles;

  TInProcessWorld& World() {
    if (!FWorld) FWorld = std::make_unique<TInProcessWorld>(Settings, RootFiles);
    return *FWorld;
  }
  // The world's pacing rules read NowMs from here on, which the test moves on.
  void DriveClock();
  uint32_t NowMs = 100000;

  // A player that has joined (name is also its account ID) but entered nothing yet.
  std::unique_ptr<client::TInProcessPlayer> Joined(const std::string& name) {
    auto player = std::make_unique<client::TInProcessPlayer>(World());
    player->Join(name);
    return player;
  }
  // A player standing in the town with its field loaded.
  std::unique_ptr<client::TInProcessPlayer> InTown(const std::string& name) {
    auto player = Joined(name);
    player->EnterAndLoad();
    return player;
  }
  // A new client's login connection, past the version check (a second client of a player logs
  // in with the player's account ID and the password "pw" + ID).
  std::unique_ptr<client::TInProcessLogin> NewLogin();

 public:
  // Every frame the school connection received before the answer to a clock request sent now.
  static std::vector<TFrame> Sync(client::TInProcessPlayer& player) { return SyncOn(*player.School); }
  static std::vector<TFrame> SyncComm(client::TInProcessPlayer& player);
  static std::vector<TFrame> SyncOn(TInProcessConnection& connection);

 private:
  std::unique_ptr<TInProcessWorld> FWorld;
};
