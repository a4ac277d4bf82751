// The log lines as the journal sees them: a syslog severity opens each line only on the stream
// JOURNAL_STREAM names; the texts, and error.log, stay as they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "base/log.h"
#include "support/temp_dir.h"

namespace {

// Standard output and error go to files in a temporary folder, which is also the working
// directory (error.log lands there), until the object goes.
class TCapturedStreams {
 public:
  TCapturedStreams() : FWorkingDir(std::filesystem::current_path()) {
    std::filesystem::current_path(FDir.Path());
    Redirect(STDOUT_FILENO, "stdout.txt", FSavedOut);
    Redirect(STDERR_FILENO, "stderr.txt", FSavedErr);
  }
  ~TCapturedStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(FSavedOut, STDOUT_FILENO);
    dup2(FSavedErr, STDERR_FILENO);
    close(FSavedOut);
    close(FSavedErr);
    unsetenv("JOURNAL_STREAM");
    std::filesystem::current_path(FWorkingDir);
  }

  // "device:inode" of the file behind the stream.
  static std::string Identity(int fd) {
    struct stat st{};
    fstat(fd, &st);
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  std::string Read(const std::string& name) const { return ReadFile(FDir / name); }

 private:
  static void Redirect(int fd, const char* name, int& saved) {
    std::fflush(nullptr);
    saved = dup(fd);
    int file = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, fd);
    close(file);
  }

  TTempDir FDir;
  std::filesystem::path FWorkingDir;
  int FSavedOut = -1;
  int FSavedErr = -1;
};

const std::string kStamp = R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] )";

struct TJournalCase {
  const char* name;
  // JOURNAL_STREAM for the captured streams: null unset.
  std::string (*journalStream)();
  const char* outPrefix;
  const char* errPrefix;
};

void PrintTo(const TJournalCase& c, std::ostream* os) { *os << c.name; }

class JournalSeverity : public testing::TestWithParam<TJournalCase> {};

TEST_P(JournalSeverity, PrefixesOnlyTheJournalsStream) {
  TCapturedStreams streams;
  unsetenv("JOURNAL_STREAM");  // the runner's own, when it runs under a journal
  if (GetParam().journalStream) setenv("JOURNAL_STREAM", GetParam().journalStream().c_str(), 1);
  LogLine("準備完了.");
  LogError("Server: 定期保存処理内でエラー(disk full)");

  EXPECT_TRUE(std::regex_match(streams.Read("stdout.txt"),
                               std::regex(GetParam().outPrefix + kStamp + "準備完了\\.\n")))
      << streams.Read("stdout.txt");
  EXPECT_TRUE(std::regex_match(streams.Read("stderr.txt"),
                               std::regex(GetParam().errPrefix + kStamp + "Server: 定期保存処理内でエラー\\(disk full\\)\n")))
      << streams.Read("stderr.txt");
  // The file is read by people, never by the journal.
  EXPECT_EQ(streams.Read("error.log").find('<'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, JournalSeverity,
    testing::Values(
        TJournalCase{"Unset", nullptr, "", ""},
        TJournalCase{"StandardError", [] { return TCapturedStreams::Identity(STDERR_FILENO); }, "", "<3>"},
        TJournalCase{"StandardOutput", [] { return TCapturedStreams::Identity(STDOUT_FILENO); }, "<6>", ""},
        TJournalCase{"AnotherStream", [] { return std::string("1:2"); }, "", ""},
        TJournalCase{"Unreadable", [] { return TCapturedStreams::Identity(STDERR_FILENO) + "x"; }, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
