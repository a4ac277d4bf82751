// Backups of a running server's store, as the operator takes them: `--backup` beside the saves,
// the periodic copies with the newest kept, and the shared store sent to pg_dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "client/world_client.h"
#include "support/stored_accounts.h"
#include "support/log_lines.h"
#include "support/test_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TRun {
  int Code;
  std::string Output;
};

// `morvane --root ROOT --backup FILE` run to its end, beside whatever runs on the root.
TRun RunBackup(const fs::path& root, const fs::path& file) {
  fs::path output = root / "backup-output.txt";
  std::string command = std::string("'") + MORVANE_BIN + "' --root '" + root.string() + "' --backup '" +
                        file.string() + "' > '" + output.string() + "' 2>&1";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output)};
}

bool HoldsEvery(const std::vector<std::string>& documents, const std::vector<std::string>& names) {
  return documents.size() == names.size() &&
         std::all_of(names.begin(), names.end(), [&](const std::string& name) {
           return std::any_of(documents.begin(), documents.end(), [&](const std::string& document) {
             return document.find("<Name>" + name + "</Name>") != std::string::npos;
           });
         });
}

TEST(StoreBackupServer, CopiesOfARunningServersStoreAreWholeAndHoldEveryAccount) {
  TTestServer server({{"BackupInterval", "1"}, {"BackupKeep", "2"}});
  server.SetClockRate(1000);  // a save every 0.3 s, a periodic copy every 60 ms
  server.Start();
  const std::vector<std::string> names = {"hiro", "kana", "mei", "taku"};
  std::vector<std::unique_ptr<client::TWorldClient>> players;
  for (const std::string& name : names) {
    players.push_back(std::make_unique<client::TWorldClient>());
    players.back()->Join(server.Port("Login"), name);
    players.back()->EnterAndLoad();  // in use: written again at every save
  }
  const std::string saved = "アカウントデータを保存しました.";
  const std::string copied = "バックアップを作成しました";
  size_t savesBefore = CountOf(server.Stdout(), saved);
  ASSERT_TRUE(TTestServer::WaitFor([&] { return CountOf(server.Stdout(), saved) >= savesBefore + 2; }, 20s));

  // The operator's copy, taken while the saves go on.
  fs::path file = server.Root() / "copy.db";
  TRun run = RunBackup(server.Root(), file);
  EXPECT_EQ(run.Code, 0) << run.Output;
  EXPECT_NE(run.Output.find(copied + ": " + file.string() + " (4 アカウント)"), std::string::npos) << run.Output;
  EXPECT_EQ(IntegrityOf(file), "ok");
  EXPECT_TRUE(HoldsEvery(StoredDocuments(file), names));

  size_t copiesBefore = CountOf(server.Stdout(), copied);
  ASSERT_TRUE(TTestServer::WaitFor([&] { return CountOf(server.Stdout(), copied) >= copiesBefore + 3; }, 20s));
  server.Signal(SIGTERM);
  ASSERT_EQ(server.WaitExit(), 0);
  std::vector<fs::path> kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(server.Root() / "save" / "backup")) {
    EXPECT_TRUE(std::regex_match(entry.path().filename().string(), std::regex(R"(Account-\d{8}-\d{6}\.db)")))
        << entry.path();
    kept.push_back(entry.path());
  }
  // Copies of one second share a name, so there may be fewer than kept.
  EXPECT_GE(kept.size(), 1u);
  EXPECT_LE(kept.size(), 2u);
  for (const fs::path& copy : kept) EXPECT_EQ(IntegrityOf(copy), "ok") << copy;
  // The older one may be of the second the server started in, before the players' first save.
  const fs::path& newest = *std::max_element(kept.begin(), kept.end());
  EXPECT_TRUE(HoldsEvery(StoredDocuments(newest), names)) << newest;
}

TEST(StoreBackupServer, TheSharedStoreIsNotCopiedButSentToPgDump) {
  TTestServer server(TTestServer::TSettingsMap{{"AccountStore", "postgresql://game@127.0.0.1:1/accounts"}});
  TRun run = RunBackup(server.Root(), server.Root() / "copy.db");
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Output.find("pg_dump"), std::string::npos) << run.Output;
  EXPECT_FALSE(fs::exists(server.Root() / "copy.db"));
}

}  // namespace
