// The account store under the real server: accounts survive a stop signal and a restart, a
// kill -9 leaves a readable store, and no password is kept in the clear.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/stored_accounts.h"
#include "support/test_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOldStore = R"(<?xml version="1.0" encoding="UTF-8"?>
<Accounts>
  <Account><AccountID>aoi</AccountID><Password>sakura-no-hana</Password><HasChara>false</HasChara></Account>
  <Account><AccountID>ren</AccountID><Password>5ebe2294ecd0e0f08eab7690d2a6ee69</Password><HasChara>false</HasChara></Account>
</Accounts>)";

TEST(AccountStoreServer, AccountsSurviveStopAndRestartAndKillLeavesAReadableStore) {
  TTestServer first;
  WriteFile(first.Root() / "save" / "Account.xml", kOldStore);
  first.Start();
  EXPECT_NE(first.Stdout().find("2 のアカウントをインポートしました."), std::string::npos);
  first.Signal(SIGTERM);
  ASSERT_EQ(first.WaitExit(), 0);
  fs::path store = first.Root() / "save" / "Account.db";
  for (const char* clear : {"sakura-no-hana", "5ebe2294ecd0e0f08eab7690d2a6ee69"})
    EXPECT_FALSE(FileHoldsText(store, clear)) << clear;

  // A restart on the same store loads both accounts and does not import again.
  TTestServer second;
  fs::copy_file(store, second.Root() / "save" / "Account.db");
  WriteFile(second.Root() / "save" / "Account.xml", "<Accounts/>");
  second.Start();
  EXPECT_NE(second.Stdout().find("2 のアカウントをロードしました."), std::string::npos);
  second.Signal(SIGKILL);
  EXPECT_EQ(second.WaitExit(), 128 + SIGKILL);
  std::vector<std::string> documents = StoredDocuments(second.Root() / "save" / "Account.db");
  ASSERT_EQ(documents.size(), 2u);
  for (const std::string& document : documents)
    EXPECT_NE(document.find("<Password>pbkdf2-sha256$"), std::string::npos) << document;
}

TEST(AccountStoreServer, UnreadableOldStoreStopsStartupAndLeavesNoStore) {
  TTestServer server;
  WriteFile(server.Root() / "save" / "Account.xml", "<Accounts><Account>");
  server.Launch();
  EXPECT_EQ(server.WaitExit(), 1);
  EXPECT_NE(server.Stderr().find("アカウントのインポートに失敗しました"), std::string::npos);
  EXPECT_FALSE(fs::exists(server.Root() / "save" / "Account.db"));
}

}  // namespace
