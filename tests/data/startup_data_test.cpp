// The real server on a damaged data folder: each damage ends start-up with its lines on standard
// error and in error.log, exit code 1, and no step after the failing one runs.
#include <gtest/gtest.h>

#include <fstream>

#include "base/code_page.h"
#include "support/log_lines.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

// The file is opened with truncation, so afterwards it holds exactly `bytes` and nothing of its
// old content. Binary mode writes the bytes untranslated. The temporary stream closes at the end
// of the statement, so the file is complete before the server starts.
void Overwrite(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// One damage and its outcome. `damage` alters the data folder before launch. `errorLines` is the
// full ordered list of unstamped lines expected both on standard error and in error.log.
// `lastProgress` is matched against the final standard-output line, which shows that no later step
// ran.
struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& db);
  std::vector<std::string> errorLines;
  std::string lastProgress;  // the last progress line before the stop
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class StartupOnDamagedData : public testing::TestWithParam<DamageCase> {};

TEST_P(StartupOnDamagedData, EndsWithItsLinesAndExitCodeOne) {
  TTestServer server;
  // The damage must be done before Launch, because the server reads the folder only during
  // start-up.
  GetParam().damage(server.Root() / "db");
  server.Launch();
  // This is an ASSERT so a wrong exit code stops the test before the line checks; the server's
  // standard error is attached to help diagnose it.
  ASSERT_EQ(server.WaitExit(), 1) << server.Stderr();

  EXPECT_EQ(UnstampedLines(server.Stderr()), GetParam().errorLines);
  EXPECT_EQ(UnstampedLines(server.ErrorLog()), GetParam().errorLines);
  std::vector<std::string> progress = UnstampedLines(server.Stdout());
  // Guards `back()` below against an empty vector when the server printed no progress at all.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), GetParam().lastProgress);
}

// The last argument names each generated test after its case, such as MissingTable, so output and
// filters show which damage failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupOnDamagedData,
    testing::Values(
        DamageCase{"MissingTable", [](const fs::path& db) { fs::remove(db / "EpisodeDetail.txt"); },
                   {"Error: \"EpisodeDetail.txt\" が見つかりません.", "DBロードエラー"},
                   "10 のマップ定義をロードしました."},
        DamageCase{"MapFileWithBadMagic", [](const fs::path& db) { Overwrite(db / "map.db", "KMZ\x01\x10\0\0\0"); },
                   {"マップデータがロードできないため起動処理を中断します."},
                   "5 のエピソードモンスター定義をロードしました."},
        DamageCase{"BadStatusLine",
                   [](const fs::path& db) {
                     // The table is written in CP932, the code page the server reads, and has a
                     // data row whose second field is not a number.
                     Overwrite(db / "StatusTable.txt", Utf8ToCp932(";Pow,Speed,Skill,Luck\r\n10,10,10,5\r\n11,ten,10,5\r\n"));
                   },
                   {"2行目でエラー (StatusTable.txt)", "ステータステーブルの読み込みに失敗."},
                   "\"Morvane\" 起動中..."}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
