/*
 * Drives one morvane child process for a test: the constructor runs prepare_root.sh on the
 * temporary root and writes morvane.ini, Launch forks and execs the server with its output going
 * to files in the root, and Start polls those files until the ready line appears. FPid and
 * FExitCode together hold the run's state: a positive FPid with FExitCode -1 is a child not yet
 * reaped. WaitExit reaps it and records its code, and the destructor kills and reaps one still
 * running. Launch refuses to start again until WaitExit has seen the previous run end.
 */
#include "support/test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "base/code_page.h"

namespace {

// The service names used as keys of FPorts and, with "Port" appended, as keys in morvane.ini;
// Port() throws for any name not listed here.
const char* const kServices[] = {"Admin", "Login", "School", "Attraction", "Comm"};

}  // namespace

TTestServer::TTestServer(const TSettingsMap& settings) {
  std::string prepare = std::string(SOURCE_DIR) + "/tools/prepare_root.sh '" + TOOLS_BIN_DIR + "' '" +
                        Root().string() + "' >/dev/null";
  // A non-zero status from the shell ends construction with an exception, so no object exists
  // whose root was only half laid out.
  if (std::system(prepare.c_str()) != 0) throw std::runtime_error("prepare_root.sh failed");

  // Kept so that WriteSettings can run again with new ports when Start relaunches after a port
  // clash.
  FSettings = settings;
  WriteSettings();
}

void TTestServer::WriteSettings() {
  TSettingsMap all;
  for (const char* service : kServices) {
    // A fresh port is chosen on every call, so a rewrite after a clash replaces all five ports,
    // not only the one that clashed.
    FPorts[service] = FreeLoopbackPort();
    all[std::string(service) + "Port"] = std::to_string(FPorts[service]);
  }
  // Applied after the ports, so a test setting with the same key as a port wins in the written
  // file.
  for (const auto& [key, value] : FSettings) all[key] = value;
  std::string ini = "[Server]\r\n";
  for (const auto& [key, value] : all) ini += key + "=" + value + "\r\n";
  // Written with CRLF line ends and converted to CP932 before it reaches the disk, so Japanese
  // values in test settings keep their meaning for the server.
  WriteFile(Root() / "morvane.ini", Utf8ToCp932(ini));
}

TTestServer::~TTestServer() {
  // Only a child that WaitExit has not yet reaped is killed; waitpid then reaps it so that no
  // zombie outlives the test.
  if (FPid > 0 && FExitCode < 0) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
}

void TTestServer::Launch(const std::vector<std::string>& options) {
  // FExitCode stays -1 until WaitExit records an exit, so this check also refuses a child that has
  // ended but was never waited for.
  if (FPid > 0 && FExitCode < 0) throw std::runtime_error("morvane is still running");
  // A restart must not find the last run's ready line.
  std::filesystem::remove(Root() / "stdout.txt");
  std::filesystem::remove(Root() / "stderr.txt");
  // Made before the fork: the child only calls what is safe between fork and exec.
  std::vector<std::string> args{FClockRate == 1 ? MORVANE_BIN : MORVANE_TEST_CLOCK_BIN, "--root", Root().string()};
  if (FClockRate != 1) args.insert(args.end(), {"--clock-rate", std::to_string(FClockRate)});
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // The argv pointers point into the strings of args, which stays alive in the child until execv
  // copies them.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The root becomes the working directory, so the relative output files here and the server's
    // error.log both land in it.
    if (chdir(Root().c_str()) != 0) _exit(127);
    // Opened relative to the new working directory and truncated, so each launch starts with empty
    // output files.
    int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Signals blocked in the test runner would stay blocked in the server.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the parent's destructors and atexit handlers in
    // the copied process, and 127 then shows up as WaitExit's code.
    _exit(127);
  }
  FPid = pid;
  // Marks the new child as running, which restarts the WaitExit, Signal and destructor checks
  // after a previous run ended.
  FExitCode = -1;
}

int TTestServer::RunTool(const std::string& option) {
  Launch({option});
  // -1 here means the tool was still running at the timeout, and the object's destructor then
  // kills it.
  return WaitExit(kStartTimeout);
}

void TTestServer::Start() {
  Launch();
  auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  // The decrement happens only when the port line was seen, and the test uses the value before it
  // drops: from 5 the check passes for 5, 4, 3, 2 and 1, so at most five relaunches follow the
  // first launch.
  int portRetries = 5;
  while (Stdout().find("準備完了.") == std::string::npos) {
    // A zero timeout makes WaitExit poll once without blocking, so a server that has died is seen
    // on the next pass of the loop.
    if (WaitExit(std::chrono::milliseconds(0)) >= 0) {
      // A port found free may be taken by a test running beside this one before the server
      // binds it: the server stops with its port line, and starts again on other ports.
      if (Stderr().find("ポート番号") != std::string::npos && portRetries-- > 0) {
        // New ports go into morvane.ini before the relaunch; Launch accepts it because WaitExit
        // has just recorded the exit.
        WriteSettings();
        Launch();
        continue;
      }
      throw std::runtime_error("morvane ended during start-up with exit code " + std::to_string(FExitCode) +
                               ":\n" + Stderr());
    }
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("morvane did not report ready in time:\n" + Stdout() + Stderr());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::unique_ptr<TFrameClient> TTestServer::Connect(const std::string& service) const {
  auto client = std::make_unique<TFrameClient>();
  // Port() uses map::at, so an unknown service name throws before any connection is tried.
  client->Connect("127.0.0.1", Port(service));
  return client;
}

std::string TTestServer::Stdout() const { return ReadFile(Root() / "stdout.txt"); }
std::string TTestServer::Stderr() const { return ReadFile(Root() / "stderr.txt"); }
// error.log is written in CP932, unlike the captured stdout and stderr, which are returned as raw
// bytes.
std::string TTestServer::ErrorLog() const { return Cp932ToUtf8(ReadFile(Root() / "error.log")); }

bool TTestServer::WaitForError(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitFor([&] { return Stderr().find(text) != std::string::npos; }, timeout);
}

bool TTestServer::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // done is checked before the deadline, so a condition that already holds returns true even with
  // a zero timeout.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void TTestServer::Signal(int signal) const {
  // Sends nothing once the exit has been recorded, so a process ID that has already been reaped is
  // never signalled.
  if (FPid > 0 && FExitCode < 0) kill(FPid, signal);
}

int TTestServer::WaitExit(std::chrono::milliseconds timeout) {
  // A recorded code is returned again without waiting; before any launch FPid is -1 and the
  // initial -1 comes back.
  if (FExitCode >= 0 || FPid <= 0) return FExitCode;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      // A signal death is reported as 128 plus its number, so a SIGKILL (9) gives 137 and a normal
      // exit gives its own status.
      FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return FExitCode;
    }
    // A timeout returns -1 but leaves FExitCode at -1, so a later call can still reap the child.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
