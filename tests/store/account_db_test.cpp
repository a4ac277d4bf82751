// The account table: opening, row writes, the SELECT of all documents, failed commits, and a
// disk that fails under a batch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/code_page.h"
#include "store/account_db.h"
#include "support/faulty_disk.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty directory under the system temp folder, and the store file sits in
// a save subfolder below it, so Open has to create that folder itself.
class AccountDBTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process ID and the test name keep runs and tests apart, so two test binaries running at
    // once never share a file; remove_all clears what an earlier crashed run left behind.
    FDir = fs::temp_directory_path() /
           ("morvane_account_db_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path File() const { return FDir / "save" / "Account.db"; }

  // Collects the documents converted from UTF-16 to UTF-8 so they compare with plain literals; the
  // tests that expect several rows sort them first rather than rely on the order the store yields.
  static std::vector<std::string> Documents(TAccountDB& db) {
    std::vector<std::string> docs;
    db.ForEachDocument([&](std::u16string_view doc) { docs.push_back(Utf16ToUtf8(doc)); });
    return docs;
  }

  fs::path FDir;
};

// The first Open on a missing file reports an import as needed; a second store on the same file,
// made after the first is destroyed at the end of the block, finds the table and reports none,
// although no row was ever written.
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
  // Update on an ID with no row still returns true and leaves exactly one document.
  EXPECT_TRUE(db.Update("bob", u"<b/>"));
  EXPECT_EQ(Documents(db), std::vector<std::string>{"<b/>"});
}

TEST_F(AccountDBTest, RowsSurviveReopeningWithCompaction) {
  {
    TAccountDB db(File());
    db.Open();
    ASSERT_TRUE(db.BeginTransaction());
    // The three inserts share one transaction, and id1 is deleted after its commit, so the
    // reopened file must hold 3 - 1 = 2 rows.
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
  // The reader's BEGIN keeps its transaction and lock open until its COMMIT further down, so the
  // writer's own transaction is still open when it tries to commit.
  ASSERT_EQ(sqlite3_open(File().c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM tbl_account;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  ASSERT_TRUE(db.BeginTransaction());
  ASSERT_TRUE(db.Insert("lost", u"<l/>"));
  // Stderr is captured so the check below can find the store's log line for the failed commit.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.CommitTransaction());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("コミットに失敗"), std::string::npos);

  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  // Only the row committed before the failed transaction is left; "lost" went with the rollback.
  EXPECT_EQ(Documents(db), std::vector<std::string>{"<k/>"});
  ASSERT_TRUE(db.BeginTransaction()) << "the failed transaction was ended";
  // Once the reader has let go, the same row commits, giving 1 + 1 = 2 documents.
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
  // WriteBatch gives one flag per input row, in order; a true third field asks for an insert and
  // false for an update, so the insert of "taken" fails while the update after it replaces <t/>
  // with <t2/>.
  std::optional<std::vector<bool>> written = db.WriteBatch(rows);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (std::vector<bool>{true, false, true, true}));
  std::vector<std::string> documents = Documents(db);
  // Sorted because the order of ForEachDocument is not part of what is checked.
  std::sort(documents.begin(), documents.end());
  EXPECT_EQ(documents, (std::vector<std::string>{"<n/>", "<t2/>", "<u/>"}));
}

// The disk's own error reaches the message, and a batch is one transaction even when the disk
// fails under it: a failed write ends the batch with nothing kept, also when the disk recovers
// at once, and the store takes the next batch.
TEST_F(AccountDBTest, ADiskFailingUnderABatchFailsItWholeWithTheDisksReason) {
  // Per case: the errno the faulty disk gives, how many writes fail before it works again (1 << 30
  // lasts the whole batch, 1 fails a single write), and the text the exception must contain.
  struct TCase {
    const char* Name;
    int Error;
    int Failures;
    const char* Reason;
  };
  const TCase cases[] = {
      {"full", ENOSPC, 1 << 30, "database or disk is full"},
      {"read-only", EROFS, 1 << 30, "disk I/O error: Read-only file system"},
      {"broken", EIO, 1 << 30, "disk I/O error: Input/output error"},
      {"full for one write", ENOSPC, 1, "database or disk is full"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from an empty folder, so no database is carried over from the previous
    // case.
    fs::remove_all(FDir);
    TFaultyDisk disk;
    TAccountDB db(File());
    db.Open();
    const TAccountRow before[] = {{"a", u"<a>1</a>", true}, {"b", u"<b>1</b>", true}};
    // The first versions of a and b are written before any fault, and they are what must survive.
    ASSERT_TRUE(db.WriteBatch(before));
    // Rows large enough that each needs pages of its own.
    const std::u16string large(20000, u'x');
    const TAccountRow rows[] = {{"a", u"<a>2</a>" + large, false}, {"c", u"<c/>" + large, true},
                                {"b", u"<b>2</b>" + large, false}};

    // Faults start only here, after the baseline batch is already on disk.
    disk.FailWrites(c.Error, c.Failures);
    testing::internal::CaptureStderr();
    try {
      // A disk failure must come out as a thrown TAccountDBError, not as a returned result;
      // ADD_FAILURE does not stop the test, so the checks below still run for this case.
      db.WriteBatch(rows);
      ADD_FAILURE() << "the batch was written";
    } catch (const TAccountDBError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
    // The captured log is thrown away; capturing only keeps it out of the test output.
    testing::internal::GetCapturedStderr();
    disk.Heal();

    std::vector<std::string> documents = Documents(db);
    std::sort(documents.begin(), documents.end());
    EXPECT_EQ(documents, (std::vector<std::string>{"<a>1</a>", "<b>1</b>"})) << "nothing of the batch";
    // After Heal the same batch goes through whole: a and b updated and c added, 3 documents.
    ASSERT_TRUE(db.WriteBatch(rows));
    EXPECT_EQ(Documents(db).size(), 3u);
  }
}

TEST_F(AccountDBTest, SelectThatCannotBePreparedThrows) {
  TAccountDB db(File());
  db.Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // A second connection drops the table under the open store, so the SELECT behind ForEachDocument
  // cannot be prepared and the error reaches Documents as an exception.
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE tbl_account;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_THROW(Documents(db), TAccountDBError);
}

TEST_F(AccountDBTest, AFileThatIsNoDatabaseFailsToOpenWithTheTableLine) {
  fs::create_directories(File().parent_path());
  { std::ofstream(File()) << "this is not a database, just some text long enough to be read"; }
  // The folder already exists here, so Open fails at the step that creates the table, and the
  // exception text is that step's message, matched exactly.
  TAccountDB db(File());
  try {
    db.Open();
    FAIL() << "opened a text file";
  } catch (const TAccountDBError& e) {
    EXPECT_STREQ(e.what(), "テーブルが作成できません");
  }
  // After the failed Open the store must not count as open.
  EXPECT_FALSE(db.IsOpen());
}

}  // namespace
