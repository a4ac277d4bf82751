// The account table: opening, row writes, the SELECT of all documents, and failed commits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/code_page.h"
#include "store/account_db.h"

namespace {

namespace fs = std::filesystem;

class AccountDBTest : public testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("morvane_account_db_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path File() const { return FDir / "save" / "Account.db"; }

  static std::vector<std::string> Documents(TAccountDB& db) {
    std::vector<std::string> docs;
    db.ForEachDocument([&](std::u16string_view doc) { docs.push_back(Utf16ToUtf8(doc)); });
    return docs;
  }

  fs::path FDir;
};

TEST_F(AccountDBTest, OpenCreatesTheFolderAndTableAndTellsWhetherToImport) {
  {
    TAccountDB db(File());
    db.Open();
    EXPECT_TRUE(db.ImportNeeded());
    EXPECT_TRUE(Documents(db).empty());
  }
  TAccountDB db(File());
  db.Open();
  EXPECT_FALSE(db.ImportNeeded());
}

TEST_F(AccountDBTest, RowsAreWrittenUpdatedAndDeletedByAccountID) {
  TAccountDB db(File());
  db.Open();
  EXPECT_TRUE(db.Insert("alice", u"<a>1</a>"));
  EXPECT_TRUE(db.Insert("ゆき", u"<a>ゆき</a>"));
  EXPECT_FALSE(db.Insert("alice", u"<a>again</a>")) << "the ID already has a row";
  EXPECT_TRUE(db.Update("alice", u"<a>2</a>"));
  EXPECT_TRUE(db.Delete("ゆき"));
  EXPECT_EQ(Documents(db), std::vector<std::string>{"<a>2</a>"});
}

TEST_F(AccountDBTest, UpdateOfAnAccountWithoutRowInsertsIt) {
  TAccountDB db(File());
  db.Open();
  EXPECT_TRUE(db.Update("bob", u"<b/>"));
  EXPECT_EQ(Documents(db), std::vector<std::string>{"<b/>"});
}

TEST_F(AccountDBTest, RowsSurviveReopeningWithCompaction) {
  {
    TAccountDB db(File());
    db.Open();
    ASSERT_TRUE(db.BeginTransaction());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(db.Insert("id" + std::to_string(i), u"<x/>"));
    ASSERT_TRUE(db.CommitTransaction());
    ASSERT_TRUE(db.Delete("id1"));
  }
  TAccountDB db(File());
  db.Open();
  EXPECT_EQ(Documents(db).size(), 2u);
}

TEST_F(AccountDBTest, FailedCommitKeepsNothingLogsAndLeavesTheStoreUsable) {
  TAccountDB db(File());
  db.Open();
  ASSERT_TRUE(db.Insert("kept", u"<k/>"));

  // A reader holding its lock makes the writer's COMMIT fail.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM tbl_account;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  ASSERT_TRUE(db.BeginTransaction());
  ASSERT_TRUE(db.Insert("lost", u"<l/>"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.CommitTransaction());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("コミットに失敗"), std::string::npos);

  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  EXPECT_EQ(Documents(db), std::vector<std::string>{"<k/>"});
  ASSERT_TRUE(db.BeginTransaction()) << "the failed transaction was ended";
  ASSERT_TRUE(db.Insert("lost", u"<l/>"));
  EXPECT_TRUE(db.CommitTransaction());
  EXPECT_EQ(Documents(db).size(), 2u);
}

TEST_F(AccountDBTest, ABatchReportsEachRowAndKeepsTheRowsThatCouldBeWritten) {
  TAccountDB db(File());
  db.Open();
  ASSERT_TRUE(db.Insert("taken", u"<t/>"));
  const TAccountRow rows[] = {
      {"new", u"<n/>", true},
      {"taken", u"<again/>", true},  // a new row for an ID that has one cannot be inserted
      {"taken", u"<t2/>", false},
      {"unknown", u"<u/>", false},  // updating an account without row inserts it
  };
  std::optional<std::vector<bool>> written = db.WriteBatch(rows);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (std::vector<bool>{true, false, true, true}));
  std::vector<std::string> documents = Documents(db);
  std::sort(documents.begin(), documents.end());
  EXPECT_EQ(documents, (std::vector<std::string>{"<n/>", "<t2/>", "<u/>"}));
}

TEST_F(AccountDBTest, SelectThatCannotBePreparedThrows) {
  TAccountDB db(File());
  db.Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE tbl_account;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_THROW(Documents(db), TAccountDBError);
}

TEST_F(AccountDBTest, AFileThatIsNoDatabaseFailsToOpenWithTheTableLine) {
  fs::create_directories(File().parent_path());
  { std::ofstream(File()) << "this is not a database, just some text long enough to be read"; }
  TAccountDB db(File());
  try {
    db.Open();
    FAIL() << "opened a text file";
  } catch (const TAccountDBError& e) {
    EXPECT_STREQ(e.what(), "テーブルが作成できません");
  }
  EXPECT_FALSE(db.IsOpen());
}

}  // namespace
