// ServerPlayers: a test fixture with a started server on a temporary root and players of our
// protocol client that join, enter the school service and load the town. Each test gets its own
// server, so characters of one test never meet another's. Helpers read a player's frames up to
// an answer to a clock request, which orders them after everything the server did before.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/world_client.h"
#include "protocol/messages/world_requests.h"
#include "support/frame_lists.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

class ServerPlayers : public testing::Test {
 protected:
  // The town and where a new character stands in it.
  static constexpr int32_t kTownID = 90;
  static constexpr TMapPoint kStart{124, 165};

  // Settings of the server; a test may change them (and write files into Server.Root()) before
  // the first player is made.
  TTestServer::TSettingsMap Settings;
  // Files written into the root (path relative to it, content) before the server starts.
  std::vector<std::pair<std::string, std::string>> RootFiles;

  void TearDown() override { FServer.reset(); }

  TTestServer& Server() {
    if (!FServer) {
      FServer = std::make_unique<TTestServer>(Settings);
      for (const auto& [path, content] : RootFiles) {
        std::filesystem::create_directories((FServer->Root() / path).parent_path());
        WriteFile(FServer->Root() / path, content);
      }
      FServer->Start();
    }
    return *FServer;
  }
  // A player that has joined (name is also its account ID) but entered nothing yet.
  std::unique_ptr<client::TWorldClient> Joined(const std::string& name) {
    auto player = std::make_unique<client::TWorldClient>();
    player->Join(Server().Port("Login"), name);
    return player;
  }
  // A player standing in the town with its field loaded.
  std::unique_ptr<client::TWorldClient> InTown(const std::string& name) {
    auto player = Joined(name);
    player->EnterAndLoad();
    return player;
  }

 public:
  // Every frame the school connection receives before the answer to a clock request sent now.
  static std::vector<TFrame> Sync(client::TWorldClient& player) { return SyncOn(player.School); }
  static std::vector<TFrame> SyncComm(client::TWorldClient& player);
  static std::vector<TFrame> SyncOn(TFrameClient& connection);

 protected:
 private:
  std::unique_ptr<TTestServer> FServer;
};
