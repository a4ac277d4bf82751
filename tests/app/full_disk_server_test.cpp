// A full disk under a running server, on a small filesystem of the test's own: the disk's error
// is what the log says, and a stop whose final save fails ends non-zero with a line naming what
// was lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "app/morvane.h"
#include "client/world_client.h"
#include "support/test_server.h"
#include "support/tiny_disk.h"

namespace {

using namespace std::chrono_literals;

TEST(FullDiskServer, AStopThatCannotSaveTriesAgainThenExitsNonZeroNamingTheAccountsAndTheCause) {
  // No periodic save: the accounts made below are still to be written at the stop.
  TTestServer server(TTestServer::TSettingsMap{{"SaveInterval", "-1"}});
  TTinyDisk disk(server.Root() / "save", 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "a filesystem of the test's own needs root";
  server.SetClockRate(1000);  // the pauses between the attempts in milliseconds
  server.Start();
  std::vector<std::unique_ptr<client::TWorldClient>> players;
  for (const char* name : {"aki", "haru"}) {
    players.push_back(std::make_unique<client::TWorldClient>());
    players.back()->Join(server.Port("Login"), name);
    players.back()->EnterAndLoad();
  }

  disk.Fill();
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitExit(), TMorvane::kExitNotSaved);
  std::string errors = server.Stderr();
  EXPECT_NE(errors.find("アカウントデータが保存できませんでした: database or disk is full"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("no transaction is active"), std::string::npos) << errors;
  EXPECT_NE(errors.find("秒後に保存をもう一度試みます(5/5)"), std::string::npos) << errors;
  size_t at = errors.find("最終保存に失敗しました. 2 件のアカウントの変更が保存されていません: ");
  ASSERT_NE(at, std::string::npos) << errors;
  std::string line = errors.substr(at, errors.find('\n', at) - at);
  EXPECT_NE(line.find("aki"), std::string::npos) << line;
  EXPECT_NE(line.find("haru"), std::string::npos) << line;
}

}  // namespace
