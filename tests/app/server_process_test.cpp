// The server process as the operator sees it: start, stop on a signal, and the fatal stop.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/code_page.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace {

// Runs a server program with these arguments to its end, its two streams together.
TShellRun RunProgram(const std::string& program, const std::string& args) {
  // The program path is single-quoted for the shell, and 2>&1 merges both streams into one output.
  return RunShell("'" + program + "' " + args + " 2>&1");
}

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  size_t at = t.find_last_of('\n');
  return at == std::string::npos ? t : t.substr(at + 1);
}

TEST(ServerProcess, StopSignalEndsWithCodeZeroAfterRewritingSettingsAndCounters) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    // A fresh server for each signal; the rewritten file must drop the unknown key Stray and hold
    // SaveInterval as 300000, not the 1000 given here.
    TTestServer server({{"SaveInterval", "1000"}, {"Stray", "1"}});
    server.Start();
    EXPECT_NE(server.Stdout().find("\"Morvane\" 起動中..."), std::string::npos);
    // Both files are removed, so finding them after the stop shows that the stop wrote them.
    std::filesystem::remove(server.Root() / "morvane.ini");
    std::filesystem::remove(server.Root() / "save" / "TelNumber.txt");

    server.Signal(sig);
    EXPECT_EQ(server.WaitExit(), 0);

    // The settings file is written in CP932 and is converted before it is searched.
    std::string settings = Cp932ToUtf8(ReadFile(server.Root() / "morvane.ini"));
    EXPECT_NE(settings.find("SaveInterval=300000\r\n"), std::string::npos);
    EXPECT_NE(settings.find("SchoolPort=" + std::to_string(server.Port("School")) + "\r\n"), std::string::npos);
    EXPECT_EQ(settings.find("Stray"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((server.Root() / "morvane.ini").c_str(), &st), 0);
    // Only the owner may read or write the rewritten settings file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string counters = ReadFile(server.Root() / "save" / "TelNumber.txt");
    // The counters file must hold exactly 10000 newline characters.
    EXPECT_EQ(std::count(counters.begin(), counters.end(), '\n'), 10000);
    EXPECT_TRUE(std::filesystem::exists(server.Root() / "save" / "Cmd.txt"));
  }
}

// The fast clock is for the tests that would wait out the world's minutes: an operator cannot
// ask the server for it, not even by a slip of the command line.
TEST(ServerProcess, OnlyTheTestBuildKnowsTheClockRateAndItTakesOnlyASaneRate) {
  TTempDir root;
  TShellRun operatorRun = RunProgram(MORVANE_BIN, "--clock-rate 20 --root '" + root.Path().string() + "'");
  // Exit code 2 is the answer to a bad command line.
  EXPECT_EQ(operatorRun.Code, 2);
  EXPECT_NE(operatorRun.Output.find("unknown or incomplete option '--clock-rate'"), std::string::npos);
  EXPECT_EQ(RunProgram(MORVANE_BIN, "--help").Output.find("clock"), std::string::npos);

  EXPECT_NE(RunProgram(MORVANE_TEST_CLOCK_BIN, "--help").Output.find("--clock-rate N"), std::string::npos);
  // Zero, values above 1000, a negative, trailing text and an empty argument are all refused.
  for (const char* rate : {"0", "1001", "-1", "20x", "''"}) {
    SCOPED_TRACE(rate);
    // The root does not exist, so the rate message must come before the root is ever used.
    TShellRun run = RunProgram(MORVANE_TEST_CLOCK_BIN, std::string("--clock-rate ") + rate + " --root /nonexistent");
    EXPECT_EQ(run.Code, 2);
    EXPECT_NE(run.Output.find("--clock-rate takes a number from 1 to 1000"), std::string::npos) << run.Output;
  }
}

TEST(ServerProcess, PortInUseIsFatalOnStandardErrorAndInTheErrorLog) {
  TTestServer server;
  // Taken on all addresses, as the server itself would listen.
  int blocker = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address binds all IPv4 addresses, the way the server itself would listen.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(server.Port("Comm"));
  ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(blocker, 1), 0);

  server.Launch();
  EXPECT_EQ(server.WaitExit(), 1);
  // Held until the server has exited, so its listen on Comm failed the whole time.
  close(blocker);

  std::string line = "ポート番号 " + std::to_string(server.Port("Comm")) +
                     " が他のアプリケーションと競合している可能性があります. "
                     "該当アプリケーションを終了するか, 使用するポート番号を変更してください.";
  EXPECT_NE(server.Stderr().find(line), std::string::npos) << server.Stderr();
  std::string last = LastLine(server.ErrorLog());
  // The error log prefixes each line with a bracketed part ending in "] ".
  EXPECT_TRUE(last.ends_with("] " + line)) << last;
  // The start never got as far as its ready message.
  EXPECT_EQ(server.Stdout().find("準備完了."), std::string::npos);
}

TEST(ServerProcess, ABadWorldIDStopsTheStartAndStaysInTheSettingsFile) {
  TTestServer server(TTestServer::TSettingsMap{{"WorldID", "101"}});
  server.Launch();
  EXPECT_EQ(server.WaitExit(), 1);
  EXPECT_NE(server.Stderr().find("WorldID は 1 から 100 までの数でなければなりません(設定値: 101)"), std::string::npos)
      << server.Stderr();
  // The rejected value is left in the file as it was given.
  EXPECT_NE(ReadFile(server.Root() / "morvane.ini").find("WorldID=101"), std::string::npos);
}

// The address a TCP port listens on as the kernel lists it ("0100007F" for 127.0.0.1, "00000000"
// for every address); empty when nothing listens there.
std::string ListeningAddress(uint16_t port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    // A local field "0100007F:1F90" holds 8 hex digits of address, a colon, then the port; only
    // the IPv4 table is read here.
    if (state == "0A" && std::stoul(local.substr(9), nullptr, 16) == port) return local.substr(0, 8);
  }
  return "";
}

TEST(ServerProcess, AdminAddressKeepsTheAdminServiceThereAlone) {
  TTestServer server(TTestServer::TSettingsMap{{"AdminAddress", "127.0.0.1"}});
  server.Start();
  // The admin service alone moves to loopback; Login stays on every address.
  EXPECT_EQ(ListeningAddress(server.Port("Admin")), "0100007F");
  EXPECT_EQ(ListeningAddress(server.Port("Login")), "00000000");
}

TEST(ServerProcess, AnAdminAddressThatIsNoIPv4AddressStopsTheStart) {
  TTestServer server(TTestServer::TSettingsMap{{"AdminAddress", "localhost"}});
  server.Launch();
  EXPECT_EQ(server.WaitExit(), 1);
  EXPECT_NE(server.Stderr().find("AdminAddress は IPv4 アドレスでなければなりません(設定値: localhost)"), std::string::npos)
      << server.Stderr();
}

}  // namespace
