// The login service end to end: a started server and our protocol client over loopback.
#include <gtest/gtest.h>

#include "client/login_client.h"
#include "support/test_server.h"

namespace {

using namespace client;

class LoginService : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Server = new TTestServer(TTestServer::TSettingsMap{{"WorldName", "霧山"}});
    Server->Start();
  }
  static void TearDownTestSuite() { delete Server; }

  // A login connection that has passed the version check.
  std::unique_ptr<TLoginClient> Connect() {
    auto login = std::make_unique<TLoginClient>();
    login->Connect("127.0.0.1", Server->Port("Login"));
    auto checked = login->CheckVersion();
    EXPECT_TRUE(std::holds_alternative<int32_t>(checked));
    return login;
  }

  static TTestServer* Server;
};
TTestServer* LoginService::Server = nullptr;

TEST_F(LoginService, VersionCheck) {
  TLoginClient right;
  right.Connect("127.0.0.1", Server->Port("Login"));
  auto accepted = right.CheckVersion(kClientVersion);
  ASSERT_TRUE(std::holds_alternative<int32_t>(accepted));
  EXPECT_EQ(std::get<int32_t>(accepted), 0);

  for (int32_t version : {0, kClientVersion - 1, -1}) {
    SCOPED_TRACE(version);
    TLoginClient wrong;
    wrong.Connect("127.0.0.1", Server->Port("Login"));
    auto refused = wrong.CheckVersion(version);
    ASSERT_TRUE(std::holds_alternative<TAlertMsg>(refused));
    const TAlertMsg& alert = std::get<TAlertMsg>(refused);
    EXPECT_EQ(alert.TitleFormat, 206);
    EXPECT_TRUE(alert.TitleArgs.empty());
    EXPECT_EQ(alert.TextFormat, 206);
    EXPECT_EQ(alert.TextArgs, std::vector<std::string>{"2006091301"});
    EXPECT_EQ(alert.TitleMsg, "");
    EXPECT_EQ(alert.TextMsg, "");
    EXPECT_TRUE(wrong.Connection().WaitClosed());
  }
}

TEST_F(LoginService, WorldListHasOneNamedWorldAndNinetyNineEmptyEntries) {
  auto login = Connect();
  auto worlds = login->WorldList();
  ASSERT_EQ(worlds.size(), 100u);
  EXPECT_EQ(worlds[0].Name, "霧山");
  EXPECT_EQ(worlds[0].Code, 91);
  EXPECT_EQ(worlds[0].Flag, 1);
  for (size_t i = 1; i < worlds.size(); ++i) {
    EXPECT_EQ(worlds[i].Name, "") << i;
    EXPECT_EQ(worlds[i].Code, 0) << i;
    EXPECT_EQ(worlds[i].Flag, 0) << i;
  }
}

TEST_F(LoginService, SchoolListEchoesTheWorldAndListsTwoSchools) {
  auto login = Connect();
  for (int32_t world : {0, 91, -7}) {
    SCOPED_TRACE(world);
    auto list = login->SchoolList(world);
    EXPECT_EQ(list.WorldID, world);
    EXPECT_EQ(list.Count, 2);
    ASSERT_EQ(list.Schools.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(list.Schools[i].first, i + 1);
      EXPECT_EQ(list.Schools[i].second.empty(), i >= 2) << i;
    }
  }
}

TEST_F(LoginService, PhoneCheckAcceptsAnyNumber) {
  auto login = Connect();
  for (int32_t number : {0, 9999, 12345, -1}) EXPECT_EQ(login->CheckPhone(number), 1) << number;
}

}  // namespace
