// Accounts and phone numbers made through the login service, across a stop, a restart and a
// kill -9 of the real server on one root.
#include <gtest/gtest.h>
#include <signal.h>

#include "client/login_client.h"
#include "store/password.h"
#include "support/stored_accounts.h"
#include "support/test_server.h"

namespace {

namespace fs = std::filesystem;
using namespace client;

std::unique_ptr<TLoginClient> Connect(const TTestServer& server) {
  auto login = std::make_unique<TLoginClient>();
  login->Connect("127.0.0.1", server.Port("Login"));
  login->CheckVersion();
  return login;
}

// Registers `id` and creates its character; answers the created character's record.
TCharDispInfo Register(const TTestServer& server, const std::string& id, const std::string& password,
                       const TCharaRequest& rec) {
  auto login = Connect(server);
  EXPECT_EQ(login->Authenticate("make_" + id, password).Result, 10012) << id;
  TCreateCharAns created = login->CreateChara(rec);
  EXPECT_EQ(created.Result, 1) << id;
  return created.Chara;
}

// The text in any of the store's files (the database and a journal a kill may leave).
bool StoreHolds(const fs::path& saveDir, const std::string& text) {
  for (const auto& entry : fs::directory_iterator(saveDir))
    if (entry.path().filename().string().starts_with("Account.db") && FileHoldsText(entry.path(), text)) return true;
  return false;
}

TEST(AccountPersistence, RegisteredAccountSurvivesStopAndRestartAndAKillLeavesNothingHalfWritten) {
  const std::string password = "kaze-no-oto";
  TTestServer server;
  server.Start();
  TCharaRequest aoiRec;
  aoiRec.Name = "青井";
  aoiRec.TelNumber4 = 4321;
  aoiRec.Sex = 2;
  aoiRec.Face = 3;
  TCharDispInfo aoi = Register(server, "aoi", password, aoiRec);
  server.Signal(SIGTERM);
  ASSERT_EQ(server.WaitExit(), 0);

  server.Start();
  auto aoiLogin = Connect(server);
  TAuthenticationAns again = aoiLogin->Authenticate("aoi", password);
  ASSERT_EQ(again.Result, 1);
  EXPECT_EQ(again.Chara.Name, aoi.Name);
  EXPECT_EQ(again.Chara.TelNumber, aoi.TelNumber);
  EXPECT_EQ(again.Chara.Sex, 2);
  EXPECT_EQ(again.Chara.Face, 3);

  // Made after the last save, then the process is killed.
  TCharaRequest renRec;
  renRec.Name = "蓮見";
  Register(server, "ren", password, renRec);
  aoiLogin.reset();
  server.Signal(SIGKILL);
  ASSERT_EQ(server.WaitExit(), 128 + SIGKILL);

  const fs::path save = server.Root() / "save";
  for (const std::string& secret : {password, PasswordDigest(password)})
    EXPECT_FALSE(StoreHolds(save, secret)) << secret;
  std::vector<std::string> documents = StoredDocuments(save / "Account.db");
  ASSERT_FALSE(documents.empty());
  for (const std::string& document : documents)
    EXPECT_NE(document.find("<Password>pbkdf2-sha256$"), std::string::npos) << document;

  // The store still loads: the first account as it was, the second whole or not at all.
  server.Start();
  TAuthenticationAns aoiAfterKill = Connect(server)->Authenticate("aoi", password);
  EXPECT_EQ(aoiAfterKill.Result, 1);
  EXPECT_EQ(aoiAfterKill.Chara.Name, aoi.Name);
  TAuthenticationAns ren = Connect(server)->Authenticate("ren", password);
  if (ren.Result == 1)
    EXPECT_EQ(ren.Chara.Name, renRec.Name);
  else
    EXPECT_EQ(ren.Result, 10002) << "a half-written account";
}

TEST(AccountPersistence, PhoneNumberIsNotGivenAgainAfterAKill) {
  TTestServer server;
  server.Start();
  TCharaRequest rec;
  rec.TelNumber4 = 1234;
  rec.Name = "一番";
  int32_t first = Register(server, "tel_one", "pw", rec).TelNumber;
  server.Signal(SIGKILL);
  ASSERT_EQ(server.WaitExit(), 128 + SIGKILL);

  server.Start();
  rec.Name = "二番";
  int32_t second = Register(server, "tel_two", "pw", rec).TelNumber;
  EXPECT_EQ(first % 10000, 1234);
  EXPECT_EQ(second % 10000, 1234);
  EXPECT_NE(second, first);
}

}  // namespace
