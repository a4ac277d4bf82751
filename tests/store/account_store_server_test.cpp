// The account store under the real server: accounts survive a stop signal and a restart, a
// kill -9 leaves a readable store, also in the middle of a save, and no password is kept in the
// clear.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "base/code_page.h"
#include "store/account_db.h"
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

TEST(AccountStoreServer, KillInsideASaveLeavesEveryAccountAsBeforeThePass) {
  TTestServer server;
  fs::path store = server.Root() / "save" / "Account.db";
  // Rows whose password is still in the clear: loading hashes each and marks it changed, so
  // the stop signal's save rewrites every row. Large rows make that pass last.
  constexpr int kAccounts = 200;
  std::vector<std::string> before;
  {
    TAccountDB db(store);
    db.Open();
    std::vector<TAccountRow> rows;
    for (int i = 0; i < kAccounts; ++i) {
      std::string id = "p" + std::to_string(i);
      before.push_back(
          "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account><AccountID>" + id +
          "</AccountID><Password>clear" + std::to_string(i) + "</Password><HasChara>true</HasChara>"
          "<Name>n" + std::to_string(i) + "</Name><TelNumber>" + std::to_string(10000 + i) +
          "</TelNumber><Sex>1</Sex><School>1</School><Face>1</Face><Hair>1</Hair><Skin>1</Skin>"
          "<BirthMonth>1</BirthMonth><BirthDay>1</BirthDay><BloodType>1</BloodType><Contents>" +
          std::string(40000, 'x') + "</Contents></Account>");
      rows.push_back({id, Utf8ToUtf16(before.back()), true});
    }
    ASSERT_TRUE(db.WriteBatch(rows));
  }
  server.Start();
  server.Signal(SIGTERM);
  // Killed while the pass writes, which its rollback journal shows: some way into the writing,
  // so that a pass that were not one transaction would have stored some rows already.
  fs::path journal = store;
  journal += "-journal";
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> writing;
  bool inside = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(10); !inside && Clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::microseconds(100))) {
    if (!fs::exists(journal)) continue;
    if (!writing) writing = Clock::now();
    inside = Clock::now() - *writing >= std::chrono::milliseconds(10);
  }
  server.Signal(SIGKILL);
  EXPECT_EQ(server.WaitExit(), 128 + SIGKILL);
  ASSERT_TRUE(inside) << "no save was seen writing";

  std::vector<std::string> documents = StoredDocuments(store);
  ASSERT_EQ(documents.size(), size_t(kAccounts));
  auto hashed = std::count_if(documents.begin(), documents.end(), [](const std::string& d) {
    return d.find("<Password>pbkdf2-sha256$") != std::string::npos;
  });
  EXPECT_TRUE(hashed == 0 || hashed == kAccounts)
      << hashed << " of " << kAccounts << " rows are from the interrupted pass";
  if (hashed == 0) {
    std::sort(documents.begin(), documents.end());
    std::sort(before.begin(), before.end());
    EXPECT_TRUE(documents == before) << "every row is the one from before the pass";
  }
  for (const std::string& document : documents)
    EXPECT_NE(document.find(std::string(40000, 'x')), std::string::npos) << "a row lost its content";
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
