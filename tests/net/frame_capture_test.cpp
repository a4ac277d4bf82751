// The recording of chosen accounts: which accounts the setting names, the files (a private folder
// made on the first recording, one private file per connection, a name that stays inside the
// folder) and what a recorder writes (frames re-framed whole, password fields blanked).
#include "net/frame_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "base/password_digest.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/temp_dir.h"

namespace {

const TFrameRecorder::TEndpoints kEndpoints{0x7F000001, 40000, 0x7F000001, 10000};

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST(FrameCapture, RecordsOnlyTheListedAccountsInPrivateFiles) {
  TTempDir root;
  std::filesystem::path folder = root / "save/capture";
  TFrameCapture capture(" alice , bob,,", folder);
  EXPECT_TRUE(capture.Lists("alice"));
  EXPECT_TRUE(capture.Lists("bob"));
  EXPECT_FALSE(capture.Lists("Alice"));
  EXPECT_FALSE(capture.Lists(""));

  EXPECT_EQ(capture.Open("carol", "Login", kEndpoints), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "no folder before a recording";

  // Two connections of one account within the same second get files of their own.
  auto first = capture.Open("alice", "School", kEndpoints);
  auto second = capture.Open("alice", "School", kEndpoints);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(ModeOf(folder), 0700u);
  std::vector<std::filesystem::path> files = FilesIn(folder);
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) {
    EXPECT_EQ(file.filename().string().rfind("alice-School-", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".pcap");
    EXPECT_EQ(ModeOf(file), 0600u);
  }
}

TEST(FrameCapture, AFileNameStaysInsideTheFolder) {
  std::string name = TFrameCapture::FileName("../../etc/x y", "School", 0, 1);
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_EQ(name.find(' '), std::string::npos) << name;
  EXPECT_NE(name[0], '.') << name;
  EXPECT_EQ(TFrameCapture::FileName("ミナ", "Comm", 0, 2).rfind("ミナ-Comm-", 0), 0u);
}

std::string Bytes(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(FrameRecorder, WritesWholeFramesBothWaysWithoutThePassword) {
  TTempDir dir;
  std::filesystem::path file = dir / "alice.pcap";
  client::TMsgLoginAuthenticationReq login("alice", "pwalice");
  client::TMsgGameChatReq chat("やあ");
  {
    TFrameRecorder recorder(file.string(), kEndpoints);
    recorder.Received(login.Frame().subspan(4));  // as the session receives it: no length
    recorder.Sent(chat.Frame());
  }
  std::string written = ReadFile(file);
  EXPECT_EQ(written.find(PasswordDigest("pwalice")), std::string::npos);
  // The login's frame whole, its length put back, the account kept and the password zeroed.
  std::string expected = Bytes(login.Frame());
  size_t at = expected.find(PasswordDigest("pwalice"));
  ASSERT_NE(at, std::string::npos);
  std::fill(expected.begin() + ptrdiff_t(at), expected.begin() + ptrdiff_t(at + 32), '\0');
  EXPECT_NE(written.find(expected), std::string::npos);
  EXPECT_NE(written.find(Bytes(chat.Frame())), std::string::npos);
  // A recording never replaces a file.
  EXPECT_THROW(TFrameRecorder(file.string(), kEndpoints), std::runtime_error);
}

}  // namespace
