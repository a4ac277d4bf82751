// Loading and saving the account list through the store: the one-time import, restarts, the
// save pass with its flags, its lock and its one transaction, and rows that could not be read
// whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <map>
#include <future>
#include <thread>

#include "base/code_page.h"
#include "store/account_db.h"
#include "store/password.h"
#include "support/temp_dir.h"
#include "world/accounts/account_persistence.h"
#include "world/dealings/trade.h"
#include "world/store_world.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, so the store and the import file start out absent.
// Start can be called again and again to model restarts against the same files.
class AccountStoreTest : public testing::Test {
 protected:
  fs::path DBFile() const { return FDir / "save/Account.db"; }
  fs::path ImportFile() const { return FDir / "save/Account.xml"; }

  // One start of the server: a fresh account list loaded from the store; returns the log.
  std::string Start() {
    // FAccounts was built on the previous FDB and FCharas, so it is released before they are
    // replaced below.
    FAccounts.reset();
    FCharas = FWorld.NewCharaDB();
    FDB = std::make_unique<TAccountDB>(DBFile());
    FAccounts = std::make_unique<TAccountPersistence>(*FDB, *FCharas, FLock);
    // gtest allows only one capture of each stream at a time, so the catch path ends both captures
    // before rethrowing. Without that, the next capture in the same test would fail.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      FAccounts->LoadAllAccounts(FWorld.Skills(), ImportFile());
    } catch (...) {
      // The errors are kept before the rethrow, so a test that expects the throw can still inspect
      // the logged error text.
      FLastErrors = testing::internal::GetCapturedStderr();
      testing::internal::GetCapturedStdout();
      throw;
    }
    FLastErrors = testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  }
  TChara& Find(const std::string& accountID) {
    // A missing ID is reported as a failure that names the ID.
    int index = FCharas->IndexOfAccountID(accountID);
    EXPECT_GE(index, 0) << accountID;
    return (*FCharas)[index];
  }
  // Only stdout is captured here. If SaveAllAccounts throws, this capture is left open and the
  // caller must end it, as the failed-pass test does.
  std::string Save() {
    testing::internal::CaptureStdout();
    FAccounts->SaveAllAccounts();
    return testing::internal::GetCapturedStdout();
  }
  // The stored document of every account, by account ID (UTF-8).
  std::map<std::string, std::string> Stored() {
    std::map<std::string, std::string> documents;
    // Each row's document arrives as UTF-16 text and is converted so it can be searched with plain
    // strings.
    FDB->ForEachDocument([&](std::u16string_view text) {
      std::string document = Utf16ToUtf8(text);
      // 11 is the length of "<AccountID>", so from points at the first character of the ID, and
      // the ID runs to the next '<'; for example "<AccountID>kai</AccountID>" is filed under
      // "kai".
      size_t from = document.find("<AccountID>") + 11;
      documents[document.substr(from, document.find('<', from) - from)] = document;
    });
    return documents;
  }
  static bool Holds(const std::string& document, const std::string& text) {
    return document.find(text) != std::string::npos;
  }
  // The bytes of the database file (UTF-16 text inside), as they are on disk.
  std::string StoreBytes() {
    // The store is closed while its file is read and then reopened, so later calls on FDB keep
    // working.
    FDB->Close();
    std::string bytes = ReadFile(DBFile());
    FDB->Open();
    return bytes;
  }
  static bool ContainsUtf16(const std::string& bytes, const std::string& text) {
    // The text becomes its UTF-16 code units, two bytes each in the machine's byte order; for
    // example "kaze" becomes an 8-byte pattern searched in the raw file.
    std::u16string wide = Utf8ToUtf16(text);
    return bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)) !=
           std::string::npos;
  }
  TChara& MakeAccount(const std::string& accountID, const std::string& password) {
    // A new account is marked both fresh and modified, which is the state the save pass turns into
    // an inserted row (Freshly is cleared once the row exists).
    TChara& chara = FCharas->Add(accountID, HashPassword(password));
    chara.SetFreshly(true);
    chara.SetModified(true);
    return chara;
  }

  // Members are destroyed in reverse order, so FAccounts goes before the FDB and FCharas it was
  // built on, and FDir, with the files, goes last.
  TTempDir FDir;
  TStoreWorld FWorld;
  TGlobalLock FLock;
  std::unique_ptr<TCharaDB> FCharas;
  std::unique_ptr<TAccountDB> FDB;
  std::unique_ptr<TAccountPersistence> FAccounts;
  std::string FLastErrors;
};

// Three accounts: aoi with a clear password, ren with a full character and a 32-digit password
// value, and mio marked as having a character but without a Name.
constexpr const char* kOldStore = R"(<?xml version="1.0" encoding="UTF-8"?>
<Accounts>
  <Account><AccountID>aoi</AccountID><Password>sakura</Password><HasChara>false</HasChara></Account>
  <Account><AccountID>ren</AccountID><Password>5ebe2294ecd0e0f08eab7690d2a6ee69</Password>
    <HasChara>true</HasChara><Name>レン</Name><TelNumber>10042</TelNumber><Sex>1</Sex><School>2</School>
    <Face>1</Face><Hair>2</Hair><Skin>3</Skin><BirthMonth>4</BirthMonth><BirthDay>5</BirthDay>
    <BloodType>1</BloodType><FieldID>91</FieldID><X>3</X><Y>4</Y><Level>9</Level><Taff>500</Taff>
    <CoItems><Item Type="201" Count="3"/></CoItems></Account>
  <Account><AccountID>mio</AccountID><Password>kaze</Password><HasChara>true</HasChara></Account>
</Accounts>)";

TEST_F(AccountStoreTest, FirstStartImportsTheOldStoreOnceWithoutClearPasswords) {
  WriteFile(ImportFile(), kOldStore);
  // The import message carries the count of accounts imported, 3 here.
  EXPECT_NE(Start().find("3 のアカウントをインポートしました."), std::string::npos);
  EXPECT_EQ(Find("ren").Level(), 9);
  EXPECT_FALSE(Find("ren").Modified()) << "imported accounts are stored already";

  // The file is ignored from now on, even when it changes.
  WriteFile(ImportFile(), "<Accounts/>");
  // This start reads Account.db, not the changed XML file, yet still finds all 3 accounts.
  EXPECT_NE(Start().find("3 のアカウントをロードしました."), std::string::npos);
  EXPECT_TRUE(CheckPassword("sakura", Find("aoi").Password()));
  EXPECT_TRUE(CheckPassword("secret", Find("ren").Password()));
  EXPECT_EQ(Find("ren").CoItemList[0].Count, 3);
  EXPECT_EQ(Find("ren").Point(), (TMapPoint{3, 4}));
  // mio's HasChara was true in the file, but its character could not be completed without a Name.
  EXPECT_FALSE(Find("mio").HasChara()) << "its character lacked a name";

  std::string bytes = StoreBytes();
  // Neither clear password nor the 32-digit value may appear anywhere in the raw store as UTF-16
  // text.
  for (const char* clear : {"sakura", "5ebe2294ecd0e0f08eab7690d2a6ee69", "kaze"})
    EXPECT_FALSE(ContainsUtf16(bytes, clear)) << clear;
}

TEST_F(AccountStoreTest, FailedImportLeavesNoStoreSoTheNextStartImportsAgain) {
  const char* broken[] = {
      "<Accounts><Account>",  // not well-formed
      // The same ID twice cannot both be stored.
      "<Accounts><Account><AccountID>a</AccountID><Password>x</Password></Account>"
      "<Account><AccountID>a</AccountID><Password>y</Password></Account></Accounts>",
  };
  // Each broken file must make Start throw and leave neither the store nor its ".import" working
  // file. A later start can then import again.
  for (const char* xml : broken) {
    WriteFile(ImportFile(), xml);
    EXPECT_THROW(Start(), TAccountDBError) << xml;
    // The store object is released so that no handle of this test stays open while the file's
    // absence is checked.
    FDB.reset();
    EXPECT_FALSE(fs::exists(DBFile())) << xml;
    EXPECT_FALSE(fs::exists(FDir / "save/Account.db.import")) << xml;
  }
  WriteFile(ImportFile(), kOldStore);
  EXPECT_NE(Start().find("3 のアカウントをインポートしました."), std::string::npos);
}

TEST_F(AccountStoreTest, FirstStartWithoutOldStoreMakesAnEmptyStoreQuietly) {
  // The import and load messages share this substring, so its absence shows neither message was
  // logged.
  EXPECT_EQ(Start().find("アカウント"), std::string::npos);
  EXPECT_TRUE(fs::exists(DBFile()));
  EXPECT_EQ(FCharas->Count(), 0u);
}

TEST_F(AccountStoreTest, SavedAccountsSurviveARestartAndKeepFlagsRight) {
  Start();
  TChara& fresh = MakeAccount("hana", "hanabi");
  TChara& online = MakeAccount("sora", "aozora");
  // AccLogin marks the account as in use, which keeps it marked modified after the pass.
  online.AccLogin = true;
  EXPECT_NE(Save().find("アカウントデータを保存しました."), std::string::npos);
  EXPECT_FALSE(fresh.Freshly());
  EXPECT_FALSE(fresh.Modified());
  EXPECT_FALSE(online.Freshly());
  EXPECT_TRUE(online.Modified()) << "an account in use is written at every save";
  Save();  // the second pass updates the row it inserted

  Start();
  EXPECT_EQ(FCharas->Count(), 2u);
  EXPECT_TRUE(CheckPassword("hanabi", Find("hana").Password()));
  EXPECT_FALSE(ContainsUtf16(StoreBytes(), "hanabi"));
}

TEST_F(AccountStoreTest, FailedPassKeepsNothingAndLeavesEveryAccountMarked) {
  Start();
  TChara& stored = MakeAccount("sora", "aozora");
  Save();
  // A new hash on the stored account needs an update of its row, while hana needs an insert. The
  // failing pass must undo both.
  stored.SetPassword(HashPassword("umibe"));
  stored.SetModified(true);
  TChara& fresh = MakeAccount("hana", "hanabi");
  // A reader holding the database makes the COMMIT fail.
  sqlite3* reader = nullptr;
  // The reader's transaction stays open until it commits further down.
  ASSERT_EQ(sqlite3_open(DBFile().c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM tbl_account;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  testing::internal::CaptureStderr();
  EXPECT_THROW(Save(), TAccountDBError);
  // The throw skipped the GetCapturedStdout call inside Save, so that capture is ended here.
  testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("コミットに失敗"), std::string::npos);
  // All marks are as they were before the pass, so the next pass still inserts hana rather than
  // updating a row that never came to be.
  EXPECT_TRUE(fresh.Freshly());
  EXPECT_TRUE(fresh.Modified());
  EXPECT_TRUE(stored.Modified());
  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  std::map<std::string, std::string> documents = Stored();
  EXPECT_EQ(documents.count("hana"), 0u);
  // Neither hana's insert nor sora's new hash reached the store.
  EXPECT_FALSE(Holds(documents["sora"], stored.Password())) << "the old row stands";

  // With the reader gone, the same marks let this pass write both accounts.
  Save();
  EXPECT_FALSE(fresh.Freshly());
  EXPECT_FALSE(stored.Modified());
  Start();
  EXPECT_EQ(FCharas->Count(), 2u);
  EXPECT_TRUE(CheckPassword("umibe", Find("sora").Password()));
}

// The pass copies under the lock, writes without it, and unmarks only what it wrote as it is now.
TEST_F(AccountStoreTest, MarksAfterAPassFollowWhatHappenedWhileItWrote) {
  // Each case gives an account's in-use state when the pass copies it, what a handler does to it
  // while the pass writes, and whether it must still be marked modified afterwards.
  struct TCase {
    const char* Name;
    bool InUseWhenCopied;
    std::function<void(TChara&)> WhileWriting;  // under the lock, as a handler would
    bool MarkedAfter;
  };
  // Only the account that was idle when copied and left alone during the write ends unmarked.
  const TCase cases[] = {
      {"unchanged", false, [](TChara&) {}, false},
      {"changed while writing", false, [](TChara& c) { c.SetModified(true); }, true},
      {"logged in while writing", false, [](TChara& c) { c.SetCharaLogin(true); }, true},
      {"logged out while writing", true, [](TChara& c) { c.AccLogin = false; }, true},
      {"in use throughout", true, [](TChara&) {}, true},
  };
  Start();
  std::vector<TChara*> accounts;
  for (const TCase& c : cases) {
    TChara& account = MakeAccount(c.Name, "pw");
    account.AccLogin = c.InUseWhenCopied;
    accounts.push_back(&account);
  }
  // The hook runs while the pass writes. It first checks that the pass holds no global lock, then
  // takes the lock the way a handler would.
  FAccounts->SetWritingHook([&] {
    EXPECT_FALSE(FLock.HeldByThisThread());
    std::lock_guard lock(FLock);
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].WhileWriting(*accounts[i]);
  });
  Save();
  FAccounts->SetWritingHook({});
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(accounts[i]->Modified(), cases[i].MarkedAfter) << cases[i].Name;
    EXPECT_FALSE(accounts[i]->Freshly()) << cases[i].Name << ": its row is inserted";
  }
  // The next pass writes what the first one missed, updating the rows it inserted.
  accounts[1]->SetPassword(HashPassword("later"));
  Save();
  EXPECT_FALSE(accounts[1]->Modified());
  EXPECT_TRUE(Holds(Stored()["changed while writing"], accounts[1]->Password()));
}

TEST_F(AccountStoreTest, ATradeDuringTheWriteIsInBothDocumentsOrInNeither) {
  Start();
  TChara& giver = MakeFullCharacter(*FCharas, FWorld, "aki");
  TChara& taker = MakeFullCharacter(*FCharas, FWorld, "fuyu");
  for (TChara* trader : {&giver, &taker}) {
    trader->Taff = 1000;
    trader->AccLogin = true;  // both online
    trader->SetFreshly(true);
    trader->SetModified(true);
  }
  // The giver's side of the trade offers 400 of its 1000 Taff.
  TTrade trade(giver, taker);
  trade.SideOf(giver).Taff = 400;
  bool traded = false;
  // The exchange happens under the lock mid-write, and the giver then logs out, so it is no longer
  // in use when the pass finishes.
  FAccounts->SetWritingHook([&] {
    std::lock_guard lock(FLock);
    traded = trade.Exchange(giver);
    giver.AccLogin = false;  // and leaves at once
  });
  Save();
  FAccounts->SetWritingHook({});
  ASSERT_TRUE(traded);
  std::map<std::string, std::string> documents = Stored();
  EXPECT_TRUE(Holds(documents["aki"], "<Taff>1000<") && Holds(documents["fuyu"], "<Taff>1000<"))
      << "the pass stores both as they were when it copied them";
  // Both accounts stay marked because each changed after it was copied.
  EXPECT_TRUE(giver.Modified() && taker.Modified());

  Save();
  documents = Stored();
  // The second pass writes the trade: 1000 - 400 = 600 for aki and 1000 + 400 = 1400 for fuyu.
  EXPECT_TRUE(Holds(documents["aki"], "<Taff>600<") && Holds(documents["fuyu"], "<Taff>1400<"));
  EXPECT_FALSE(giver.Modified()) << "stored as it is and no longer in use";
}

TEST_F(AccountStoreTest, PassesRunOneAtATimeAndNeverStartUnderTheGlobalLock) {
  Start();
  MakeAccount("hana", "hanabi");
  {
    std::lock_guard lock(FLock);
    // Starting a pass while this thread holds the global lock throws std::logic_error instead of
    // writing.
    EXPECT_THROW(FAccounts->SaveAllAccounts(), std::logic_error);
  }
  // writing counts the passes inside the hook at once, and mostAtOnce keeps its highest value.
  std::atomic<int> writing{0};
  std::atomic<int> mostAtOnce{0};
  std::atomic<bool> secondStarted{false};
  std::future<void> second;
  FAccounts->SetWritingHook([&] {
    int now = ++writing;
    if (now > mostAtOnce) mostAtOnce = now;
    // The world is free for handlers while the pass writes.
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                  // The probe runs on another thread, because the question is whether a handler
                  // thread could take the lock now.
                  bool free = FLock.try_lock();
                  if (free) FLock.unlock();
                  return free;
                }).get());
    // Only the first hook call starts a second pass. The second pass's own hook call finds the
    // flag already set.
    if (!secondStarted.exchange(true)) {
      second = std::async(std::launch::async, [&] { FAccounts->SaveAllAccounts(); });
      // Long enough for the second pass to reach its copy, were it not held back.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    --writing;
  });
  testing::internal::CaptureStdout();
  FAccounts->SaveAllAccounts();
  // This waits for the second pass and rethrows anything it threw.
  second.get();
  testing::internal::GetCapturedStdout();
  FAccounts->SetWritingHook({});
  // A peak of 1 shows the second pass never wrote while the first did.
  EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST_F(AccountStoreTest, RowReadOnlyInPartIsNeverWrittenOverButLosesItsClearPassword) {
  Start();
  // The row has a clear password and a character with a Name but none of the other character
  // values, so loading it logs an error.
  const std::u16string row = Utf8ToUtf16(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account><AccountID>kai</AccountID>"
      "<Password>umi</Password><HasChara>true</HasChara><Name>カイ</Name></Account>");
  ASSERT_TRUE(FDB->Insert("kai", row));

  Start();
  TChara& kai = Find("kai");
  // Start put the stderr text into FLastErrors.
  EXPECT_NE(FLastErrors.find("キャラデータ(kai)の読み込みでエラーが発生"), std::string::npos);
  EXPECT_TRUE(FAccounts->IsKeptAsStored("kai"));
  // The mark makes the pass consider this account. The test checks that the pass still keeps the
  // stored row instead of rewriting it from the partial read.
  kai.SetModified(true);
  Save();

  std::string bytes = StoreBytes();
  // The clear password is gone from the file while the rest of the row stays, and after a restart
  // the same password still checks.
  EXPECT_FALSE(ContainsUtf16(bytes, "<Password>umi<"));
  EXPECT_TRUE(ContainsUtf16(bytes, "<Name>カイ</Name>")) << "the stored row is kept";
  EXPECT_FALSE(ContainsUtf16(bytes, "<HasChara>false")) << "not overwritten by what was read";
  Start();
  EXPECT_TRUE(CheckPassword("umi", Find("kai").Password()));
}

TEST_F(AccountStoreTest, UnparsableRowEndsTheLoad) {
  Start();
  // A row that is not well-formed XML.
  ASSERT_TRUE(FDB->Insert("bad", u"<Account><AccountID>bad"));
  EXPECT_THROW(Start(), TAccountDBError);
  EXPECT_NE(FLastErrors.find("XML読み込みエラー"), std::string::npos);
}

}  // namespace
