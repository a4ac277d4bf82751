// Loading and saving the account list through the store: the one-time import, restarts, the
// save pass and its flags, and rows that could not be read whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/code_page.h"
#include "store/account_db.h"
#include "store/password.h"
#include "store/store_world.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class AccountStoreTest : public testing::Test {
 protected:
  fs::path DBFile() const { return FDir / "save/Account.db"; }
  fs::path ImportFile() const { return FDir / "save/Account.xml"; }

  // One start of the server: a fresh account list loaded from the store; returns the log.
  std::string Start() {
    FCharas = FWorld.NewCharaDB();
    FDB = std::make_unique<TAccountDB>(DBFile());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      FDB->LoadAllAccounts(*FCharas, FWorld.Skills(), ImportFile());
    } catch (...) {
      FLastErrors = testing::internal::GetCapturedStderr();
      testing::internal::GetCapturedStdout();
      throw;
    }
    FLastErrors = testing::internal::GetCapturedStderr();
    return testing::internal::GetCapturedStdout();
  }
  TChara& Find(const std::string& accountID) {
    int index = FCharas->IndexOfAccountID(accountID);
    EXPECT_GE(index, 0) << accountID;
    return (*FCharas)[index];
  }
  std::string Save() {
    testing::internal::CaptureStdout();
    FDB->SaveAllAccounts(*FCharas);
    return testing::internal::GetCapturedStdout();
  }
  // The bytes of the database file (UTF-16 text inside), as they are on disk.
  std::string StoreBytes() {
    FDB->Close();
    std::string bytes = ReadFile(DBFile());
    FDB->Open();
    return bytes;
  }
  static bool ContainsUtf16(const std::string& bytes, const std::string& text) {
    std::u16string wide = Utf8ToUtf16(text);
    return bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)) !=
           std::string::npos;
  }
  TChara& MakeAccount(const std::string& accountID, const std::string& password) {
    TChara& chara = FCharas->Add(accountID, HashPassword(password));
    chara.SetFreshly(true);
    chara.SetModified(true);
    return chara;
  }

  TTempDir FDir;
  TStoreWorld FWorld;
  std::unique_ptr<TCharaDB> FCharas;
  std::unique_ptr<TAccountDB> FDB;
  std::string FLastErrors;
};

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
  EXPECT_NE(Start().find("3 のアカウントをインポートしました."), std::string::npos);
  EXPECT_EQ(Find("ren").Level(), 9);
  EXPECT_FALSE(Find("ren").Modified()) << "imported accounts are stored already";

  // The file is ignored from now on, even when it changes.
  WriteFile(ImportFile(), "<Accounts/>");
  EXPECT_NE(Start().find("3 のアカウントをロードしました."), std::string::npos);
  EXPECT_TRUE(CheckPassword("sakura", Find("aoi").Password()));
  EXPECT_TRUE(CheckPassword("secret", Find("ren").Password()));
  EXPECT_EQ(Find("ren").CoItemList[0].Count, 3);
  EXPECT_EQ(Find("ren").Point(), (TMapPoint{3, 4}));
  EXPECT_FALSE(Find("mio").HasChara()) << "its character lacked a name";

  std::string bytes = StoreBytes();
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
  for (const char* xml : broken) {
    WriteFile(ImportFile(), xml);
    EXPECT_THROW(Start(), TAccountDBError) << xml;
    FDB.reset();
    EXPECT_FALSE(fs::exists(DBFile())) << xml;
    EXPECT_FALSE(fs::exists(FDir / "save/Account.db.import")) << xml;
  }
  WriteFile(ImportFile(), kOldStore);
  EXPECT_NE(Start().find("3 のアカウントをインポートしました."), std::string::npos);
}

TEST_F(AccountStoreTest, FirstStartWithoutOldStoreMakesAnEmptyStoreQuietly) {
  EXPECT_EQ(Start().find("アカウント"), std::string::npos);
  EXPECT_TRUE(fs::exists(DBFile()));
  EXPECT_EQ(FCharas->Count(), 0u);
}

TEST_F(AccountStoreTest, SavedAccountsSurviveARestartAndKeepFlagsRight) {
  Start();
  TChara& fresh = MakeAccount("hana", "hanabi");
  TChara& online = MakeAccount("sora", "aozora");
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

TEST_F(AccountStoreTest, FailedCommitKeepsTheFlagsForTheNextSave) {
  Start();
  TChara& fresh = MakeAccount("hana", "hanabi");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(DBFile().c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM tbl_account;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  testing::internal::CaptureStderr();
  EXPECT_THROW(Save(), TAccountDBError);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("コミットに失敗"), std::string::npos);
  EXPECT_TRUE(fresh.Freshly());
  EXPECT_TRUE(fresh.Modified());
  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  Save();
  EXPECT_FALSE(fresh.Freshly());
  Start();
  EXPECT_EQ(FCharas->Count(), 1u);
}

TEST_F(AccountStoreTest, RowReadOnlyInPartIsNeverWrittenOverButLosesItsClearPassword) {
  Start();
  const std::u16string row = Utf8ToUtf16(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account><AccountID>kai</AccountID>"
      "<Password>umi</Password><HasChara>true</HasChara><Name>カイ</Name></Account>");
  ASSERT_TRUE(FDB->Insert("kai", row));

  Start();
  TChara& kai = Find("kai");
  EXPECT_NE(FLastErrors.find("キャラデータ(kai)の読み込みでエラーが発生"), std::string::npos);
  EXPECT_TRUE(FDB->IsKeptAsStored("kai"));
  kai.SetModified(true);
  Save();

  std::string bytes = StoreBytes();
  EXPECT_FALSE(ContainsUtf16(bytes, "<Password>umi<"));
  EXPECT_TRUE(ContainsUtf16(bytes, "<Name>カイ</Name>")) << "the stored row is kept";
  EXPECT_FALSE(ContainsUtf16(bytes, "<HasChara>false")) << "not overwritten by what was read";
  Start();
  EXPECT_TRUE(CheckPassword("umi", Find("kai").Password()));
}

TEST_F(AccountStoreTest, UnparsableRowEndsTheLoad) {
  Start();
  ASSERT_TRUE(FDB->Insert("bad", u"<Account><AccountID>bad"));
  EXPECT_THROW(Start(), TAccountDBError);
  EXPECT_NE(FLastErrors.find("XML読み込みエラー"), std::string::npos);
}

}  // namespace
