// The real server on the shared PostgreSQL store: it refuses a store of another schema version,
// --migrate makes the schema once, --import-store copies the embedded store's accounts with their
// documents unchanged, accounts imported or made by a client log in after a restart, and a
// second world with a WorldID that is in use does not start, and every world's login service
// lists the live worlds by ID.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "base/code_page.h"
#include "client/login_client.h"
#include "client/world_client.h"
#include "store/pg_account_store.h"
#include "store/pg_schema.h"
#include "support/pg_cluster.h"
#include "support/stored_accounts.h"
#include "support/test_server.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SharedDocuments(const std::string& uri) {
  TPgAccountStore store(uri);
  store.Open();
  std::vector<std::string> documents;
  store.ForEachDocument([&](std::u16string_view document) { documents.push_back(Utf16ToUtf8(document)); });
  std::sort(documents.begin(), documents.end());
  return documents;
}

TEST(SharedStoreServer, AStoreSettingThatCannotBeUsedStopsTheStartWithoutShowingAPassword) {
  struct {
    const char* setting;
    const char* line;
  } cases[] = {
      {"save/Other.db", "AccountStore は空か postgresql:// で始まる URI でなければなりません"},
      {"postgresql://game:s3cr3t@127.0.0.1:1/accounts", "AccountStore の URI にパスワードは書けません"},
  };
  for (const auto& c : cases) {
    TTestServer world(TTestServer::TSettingsMap{{"AccountStore", c.setting}});
    world.Launch();
    EXPECT_EQ(world.WaitExit(TTestServer::kStartTimeout), 1) << c.setting;
    EXPECT_NE(world.Stderr().find(c.line), std::string::npos) << world.Stderr();
    EXPECT_EQ((world.Stdout() + world.Stderr() + world.ErrorLog()).find("s3cr3t"), std::string::npos);
  }
}

TEST(SharedStoreServer, AWorldRefusesAnUnmigratedStoreAndMigrationRunsOnce) {
  MORVANE_NEED_PG(cluster);
  TTestServer world(TTestServer::TSettingsMap{{"AccountStore", cluster->NewDatabase()}});
  world.Launch();
  EXPECT_EQ(world.WaitExit(TTestServer::kStartTimeout), 1);
  EXPECT_NE(world.Stderr().find("スキーマのバージョン(0)"), std::string::npos) << world.Stderr();

  EXPECT_EQ(world.RunTool("--migrate"), 0) << world.Stderr();
  std::string version = std::to_string(PgSchemaVersionExpected());
  EXPECT_NE(world.Stdout().find("バージョン " + version + " です(" + version + " 件"), std::string::npos)
      << world.Stdout();
  EXPECT_EQ(world.RunTool("--migrate"), 0) << world.Stderr();
  EXPECT_NE(world.Stdout().find("(0 件"), std::string::npos) << world.Stdout();
}

TEST(SharedStoreServer, ImportedAndNewAccountsLogInAfterARestart) {
  MORVANE_NEED_PG(cluster);
  TTestServer embedded;
  embedded.Start();
  client::TWorldClient().Join(embedded.Port("Login"), "aoi");
  embedded.Signal(SIGTERM);
  ASSERT_EQ(embedded.WaitExit(), 0);
  fs::path file = embedded.Root() / "save" / "Account.db";

  std::string uri = cluster->NewDatabase();
  TTestServer world(TTestServer::TSettingsMap{{"AccountStore", uri}});
  fs::copy_file(file, world.Root() / "save" / "Account.db");
  ASSERT_EQ(world.RunTool("--migrate"), 0) << world.Stderr();
  ASSERT_EQ(world.RunTool("--import-store"), 0) << world.Stderr();
  EXPECT_NE(world.Stdout().find("1 のアカウントをインポートしました."), std::string::npos) << world.Stdout();
  EXPECT_EQ(SharedDocuments(uri), StoredDocuments(file));

  world.Start();
  EXPECT_NE(world.Stdout().find("アカウントはログインの時にロードします."), std::string::npos) << world.Stdout();
  {
    // The imported character's name is taken before its account was ever loaded.
    client::TLoginClient login;
    login.Connect("127.0.0.1", world.Port("Login"));
    login.CheckVersion();
    ASSERT_EQ(login.Authenticate("make_mei", "pwmei").Result, 10012);
    EXPECT_EQ(login.CheckCharName("aoi"), 10010);
  }
  client::TWorldClient().Rejoin(world.Port("Login"), "aoi");
  client::TWorldClient().Join(world.Port("Login"), "ren");
  world.Signal(SIGTERM);
  ASSERT_EQ(world.WaitExit(), 0);

  world.Start();
  client::TWorldClient().Rejoin(world.Port("Login"), "ren");
}

TEST(SharedStoreServer, ASecondWorldWithAWorldIDInUseDoesNotStartButARestartAfterAKillDoesAtOnce) {
  MORVANE_NEED_PG(cluster);
  TTestServer::TSettingsMap settings{{"AccountStore", cluster->NewDatabase()}, {"WorldID", "7"}};
  TTestServer first(settings);
  ASSERT_EQ(first.RunTool("--migrate"), 0) << first.Stderr();
  first.Start();
  EXPECT_NE(first.Stdout().find("ワールド 7 (エポック 1) として登録しました."), std::string::npos) << first.Stdout();

  TTestServer second(settings);
  second.Launch();
  EXPECT_EQ(second.WaitExit(TTestServer::kStartTimeout), 1);
  EXPECT_NE(second.Stderr().find("WorldID 7 は動いている他のワールドが使っています"), std::string::npos) << second.Stderr();

  // Killed: its entry is still fresh, but the ID is free the moment its connection is gone.
  first.Signal(SIGKILL);
  first.WaitExit();
  second.Start();
  EXPECT_NE(second.Stdout().find("ワールド 7 (エポック 2) として登録しました."), std::string::npos) << second.Stdout();
}

TEST(SharedStoreServer, TheLoginServiceListsEveryLiveWorldByID) {
  MORVANE_NEED_PG(cluster);
  std::string uri = cluster->NewDatabase();
  TTestServer east(TTestServer::TSettingsMap{{"AccountStore", uri}, {"WorldID", "4"}, {"WorldName", "ひがし"}});
  ASSERT_EQ(east.RunTool("--migrate"), 0) << east.Stderr();
  east.Start();
  TTestServer west(TTestServer::TSettingsMap{{"AccountStore", uri}, {"WorldID", "2"}, {"WorldName", "にし"}});
  west.Start();

  client::TLoginClient login;
  login.Connect("127.0.0.1", west.Port("Login"));
  std::vector<client::TWorldEntry> worlds = login.WorldList();
  ASSERT_EQ(worlds.size(), 100u);
  EXPECT_EQ(worlds[0].Name, "にし");
  EXPECT_EQ(worlds[0].Code, 91);
  EXPECT_EQ(worlds[0].Flag, 2);
  EXPECT_EQ(worlds[1].Name, "ひがし");
  EXPECT_EQ(worlds[1].Flag, 4);
  EXPECT_EQ(worlds[2].Name, "");
  EXPECT_EQ(worlds[2].Flag, 0);
}

}  // namespace
