// The settings file: defaults, the adjustments made on reading, and what is written back.
#include "base/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <regex>

#include "base/code_page.h"
#include "support/temp_dir.h"

namespace {

// Load on a missing file keeps the defaults and makes a 10-character password of digits and
// letters. Save then writes every key in a fixed order under [Server], with CRLF line endings.
TEST(Settings, MissingFileIsCreatedWithEveryDefaultAndAPrivateGeneratedPassword) {
  TTempDir dir;
  TSettings s;
  s.Load(dir / "morvane.ini");
  s.Save(dir / "morvane.ini");

  // The file is written in code page 932, so it is converted to UTF-8 before the comparison with
  // literals.
  std::string written = Cp932ToUtf8(ReadFile(dir / "morvane.ini"));
  std::smatch m;
  // The password changes on every run, so it is captured here and spliced into the expected text.
  ASSERT_TRUE(std::regex_search(written, m, std::regex("AuthPassword=([0-9A-Za-z]*)\r\n")));
  EXPECT_EQ(m[1].length(), 10);
  // The default file holds exactly these keys. MaxWaitRooms, BackupInterval, WorldID and the other
  // keys checked below are not among them, yet each is written back when the file sets it.
  EXPECT_EQ(written,
            "[Server]\r\nWorldName=モルヴァン\r\nLocalIP=127.0.0.1\r\nGlobalIP=127.0.0.1\r\nAdminPort=10010\r\n"
            "LoginPort=10000\r\nSchoolPort=10002\r\nAttractionPort=10003\r\nCommPort=10004\r\nLocalTest=0\r\n"
            "NoSave=0\r\nSaveInterval=600000\r\nMakeAccount=1\r\nInOutNotify=0\r\nAuthPassword=" +
                m[1].str() +
                "\r\nOutputError=1\r\nKujiTemplate=[[NAME]]さんの今日の運勢は【[[RESULT]]】です.\r\n"
                "DefaultShout=0\r\nGeneratorRespawnTime=5\r\nFieldSpawnLimit=200\r\n");
  // Only the permission bits are compared: 0600 leaves reading and writing to the owner alone.
  struct stat st {};
  ASSERT_EQ(stat((dir / "morvane.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds the admin password";

  // A second start keeps the password it found.
  TSettings again;
  again.Load(dir / "morvane.ini");
  EXPECT_EQ(again.AuthPassword, m[1].str());
}

// The file holds only "[Server]" and this line, so every other key keeps its default.
struct AdjustCase {
  const char* name;
  std::string line;  // the key's line in the file
  std::function<void(const TSettings&)> check;
  std::string writtenBack;  // the key's line after saving
};

void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

class SettingsAdjust : public testing::TestWithParam<AdjustCase> {};

// The case loads, checks the parsed value, and saves over the same file. The key's line is then
// looked for between CRLFs so that it matches a whole line.
TEST_P(SettingsAdjust, ReadsAdjustsAndWritesBack) {
  TTempDir dir;
  // The file is written in code page 932 like a real settings file, so the Japanese world names
  // are read as characters.
  WriteFile(dir / "morvane.ini", Utf8ToCp932("[Server]\r\n" + GetParam().line + "\r\n"));
  TSettings s;
  s.Load(dir / "morvane.ini");
  GetParam().check(s);
  s.Save(dir / "morvane.ini");
  EXPECT_NE(Cp932ToUtf8(ReadFile(dir / "morvane.ini")).find("\r\n" + GetParam().writtenBack + "\r\n"),
            std::string::npos);
}

// SaveInterval is raised to 300000, and -1 reads as 4294967295, an unsigned 32-bit wrap. Negatives
// become 0, and minimums hold (FieldSpawnLimit and BackupKeep 1, LeaseTime 3). BackupInterval caps
// at 10080, which is 7×24×60. WorldName is cut at ten characters, not bytes. An unreadable number
// keeps its default, and a boolean is written back as 0 or 1. Keys match without case, the first
// of a repeated key wins, only [Server] counts, and ';' lines are skipped.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsAdjust,
    testing::Values(
        AdjustCase{"SaveIntervalRaisedToMinimum", "SaveInterval=1000",
                   [](const TSettings& s) { EXPECT_EQ(s.SaveInterval, 300000u); }, "SaveInterval=300000"},
        AdjustCase{"SaveIntervalMinusOneIsUnsigned", "SaveInterval=-1",
                   [](const TSettings& s) { EXPECT_EQ(s.SaveInterval, 4294967295u); }, "SaveInterval=4294967295"},
        AdjustCase{"NegativeRespawnTimeIsZero", "GeneratorRespawnTime=-5",
                   [](const TSettings& s) { EXPECT_EQ(s.GeneratorRespawnTime, 0); }, "GeneratorRespawnTime=0"},
        AdjustCase{"SpawnLimitAtLeastOne", "FieldSpawnLimit=0",
                   [](const TSettings& s) { EXPECT_EQ(s.FieldSpawnLimit, 1); }, "FieldSpawnLimit=1"},
        AdjustCase{"RaisedRoomLimitIsKeptOnRewrite", "MaxWaitRooms=400",
                   [](const TSettings& s) { EXPECT_EQ(s.MaxWaitRooms, 400); }, "MaxWaitRooms=400"},
        AdjustCase{"NegativeRoomLimitIsZero", "MaxWaitRooms=-3",
                   [](const TSettings& s) { EXPECT_EQ(s.MaxWaitRooms, 0); }, "MaxWaitRooms=0"},
        AdjustCase{"BackupIntervalAtMostAWeek", "BackupInterval=20000",
                   [](const TSettings& s) { EXPECT_EQ(s.BackupInterval, 10080); }, "BackupInterval=10080"},
        AdjustCase{"BackupKeepAtLeastOne", "BackupKeep=0",
                   [](const TSettings& s) { EXPECT_EQ(s.BackupKeep, 1); }, "BackupKeep=1"},
        AdjustCase{"WorldNameCutToTenCharacters", "WorldName=あいうえおかきくけこさし",
                   [](const TSettings& s) { EXPECT_EQ(s.WorldName, "あいうえおかきくけこ"); },
                   "WorldName=あいうえおかきくけこ"},
        AdjustCase{"UnreadableNumberKeepsDefault", "AdminPort=ten",
                   [](const TSettings& s) { EXPECT_EQ(s.AdminPort, 10010); }, "AdminPort=10010"},
        AdjustCase{"BooleanIsAnyNonZeroNumber", "LocalTest=7",
                   [](const TSettings& s) { EXPECT_TRUE(s.LocalTest); }, "LocalTest=1"},
        AdjustCase{"KeysMatchWithoutCase", "makeaccount=0",
                   [](const TSettings& s) { EXPECT_FALSE(s.MakeAccount); }, "MakeAccount=0"},
        AdjustCase{"FirstOfARepeatedKeyWinsAndSpacesAreTrimmed", " FieldSpawnLimit = 7 \r\nfieldspawnlimit=9",
                   [](const TSettings& s) { EXPECT_EQ(s.FieldSpawnLimit, 7); }, "FieldSpawnLimit=7"},
        AdjustCase{"OnlyTheServerSectionCountsWhateverItsCase",
                   "[Other]\r\nFieldSpawnLimit=5\r\n[sERVER]\r\n; FieldSpawnLimit=6\r\nFieldSpawnLimit=8",
                   [](const TSettings& s) { EXPECT_EQ(s.FieldSpawnLimit, 8); }, "FieldSpawnLimit=8"},
        AdjustCase{"WorldIDIsKept", "WorldID=100",
                   [](const TSettings& s) { EXPECT_EQ(s.WorldID, 100); }, "WorldID=100"},
        AdjustCase{"LeaseTimeBelowThreeIsThree", "LeaseTime=1",
                   [](const TSettings& s) { EXPECT_EQ(s.LeaseTime, 3); }, "LeaseTime=3"},
        AdjustCase{"SharedStoreIsKept", "AccountStore=postgresql://game@db/accounts",
                   [](const TSettings& s) { EXPECT_EQ(s.AccountStore, "postgresql://game@db/accounts"); },
                   "AccountStore=postgresql://game@db/accounts"},
        AdjustCase{"AdminAddressIsKept", "AdminAddress=127.0.0.1",
                   [](const TSettings& s) { EXPECT_EQ(s.AdminAddress, "127.0.0.1"); }, "AdminAddress=127.0.0.1"},
        AdjustCase{"MetricsPortIsKept", "MetricsPort=9110",
                   [](const TSettings& s) { EXPECT_EQ(s.MetricsPort, 9110); }, "MetricsPort=9110"},
        AdjustCase{"MetricsAddressIsKept", "MetricsAddress=0.0.0.0",
                   [](const TSettings& s) { EXPECT_EQ(s.MetricsAddress, "0.0.0.0"); }, "MetricsAddress=0.0.0.0"},
        AdjustCase{"CapturedAccountsAreKept", "CaptureAccounts=alice, bob",
                   [](const TSettings& s) { EXPECT_EQ(s.CaptureAccounts, "alice, bob"); },
                   "CaptureAccounts=alice, bob"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of 0, 101, -1 and the non-number "two" is named as read inside "(設定値: ...)", while
// WorldID=1 leaves Refusal empty. These lines are ASCII, so they need no code page conversion.
TEST(Settings, AWorldIDOutside1To100IsRefusedWithItsValue) {
  for (const char* value : {"0", "101", "-1", "two"}) {
    TTempDir dir;
    WriteFile(dir / "morvane.ini", "[Server]\r\nWorldID=" + std::string(value) + "\r\n");
    TSettings s;
    s.Load(dir / "morvane.ini");
    EXPECT_NE(s.Refusal().find(std::string("(設定値: ") + value + ")"), std::string::npos) << s.Refusal();
  }
  TTempDir dir;
  WriteFile(dir / "morvane.ini", "[Server]\r\nWorldID=1\r\n");
  TSettings s;
  s.Load(dir / "morvane.ini");
  EXPECT_EQ(s.Refusal(), "");
}

// 200 passwords of 10 characters give 2000 characters. Both ends of each range must appear among
// them, which a generator using only part of the alphabet would miss.
TEST(Settings, GeneratedPasswordsUseTheWholeAlphabet) {
  std::string all;
  for (int i = 0; i < 200; ++i) all += GeneratePassword(10);
  EXPECT_TRUE(std::regex_match(all, std::regex("[0-9A-Za-z]{2000}")));
  for (char c : {'0', '9', 'a', 'z', 'A', 'Z'}) EXPECT_NE(all.find(c), std::string::npos) << c;
}

}  // namespace
