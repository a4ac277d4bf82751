// The online copy of the account store: whole and of one save while saves go on beside it, and
// refused without leaving files about.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/code_page.h"
#include "store/account_db.h"
#include "store/store_backup.h"
#include "support/stored_accounts.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every row of one save carries that save's number.
std::vector<TAccountRow> SaveOf(int accounts, int number) {
  std::vector<TAccountRow> rows;
  for (int i = 0; i < accounts; ++i) {
    std::string document = "<Account><AccountID>a" + std::to_string(i) + "</AccountID><Save>" +
                           std::to_string(number) + "</Save>" + std::string(1000, 'x') + "</Account>";
    rows.push_back({"a" + std::to_string(i), Utf8ToUtf16(document), false});
  }
  return rows;
}

TEST(StoreBackup, ACopyTakenDuringAStormOfSavesIsWholeAndOfOneSave) {
  constexpr int kAccounts = 300;
  TTempDir dir;
  TAccountDB store(dir / "Account.db");
  store.Open();
  ASSERT_TRUE(store.WriteBatch(SaveOf(kAccounts, 0)));

  std::atomic<bool> stop{false};
  std::atomic<int> saves{0};
  std::thread storm([&] {
    for (int number = 1; !stop; ++number) {
      store.WriteBatch(SaveOf(kAccounts, number));
      ++saves;
    }
  });
  // One page a step, copy after copy, until saves have fallen between the steps of the copies.
  const TBackupPace pace{1, 1ms};
  fs::path target = dir / "copy.db";
  for (int copy = 0; copy < 500 && saves < 5; ++copy) {
    SCOPED_TRACE(copy);
    ASSERT_EQ(BackupAccountDB(dir / "Account.db", target, pace), kAccounts);
    ASSERT_EQ(IntegrityOf(target), "ok");
    TAccountDB copied(target);
    copied.Open();
    std::set<std::string> numbers;
    int rows = 0;
    copied.ForEachDocument([&](std::u16string_view text) {
      std::string document = Utf16ToUtf8(text);
      size_t from = document.find("<Save>") + 6;
      numbers.insert(document.substr(from, document.find('<', from) - from));
      ++rows;
    });
    ASSERT_EQ(rows, kAccounts);
    ASSERT_EQ(numbers.size(), 1u) << "rows of different saves";
  }
  EXPECT_GE(saves.load(), 5) << "the saves went on during the copies";
  stop = true;
  storm.join();
  EXPECT_FALSE(fs::exists(dir / "copy.db.tmp"));
}

TEST(StoreBackup, ARefusedCopyLeavesNoFileBehind) {
  TTempDir dir;
  {
    TAccountDB store(dir / "Account.db");
    store.Open();
  }
  fs::create_directories(dir / "out");
  struct TCase {
    const char* Name;
    fs::path Source;
    fs::path Target;
    const char* Reason;
  };
  const TCase cases[] = {
      {"no store", dir / "Missing.db", dir / "out" / "copy.db", "Missing.db がありません"},
      {"the store itself", dir / "Account.db", dir / "Account.db", "アカウントデータベースそのもの"},
      {"no target folder", dir / "Account.db", dir / "none" / "copy.db", "none/copy.db.tmp"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      BackupAccountDB(c.Source, c.Target);
      ADD_FAILURE() << "copied";
    } catch (const TAccountDBError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "Missing.db")) << "no empty store was made";
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
  EXPECT_EQ(IntegrityOf(dir / "Account.db"), "ok");
}

}  // namespace
