// What the service manager hears from the server: ready once it serves, the watchdog pings of its
// loop, the players online and the stop; and nothing of it when no manager listens.
#include "app/service_notifier.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "client/loopback.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace {

// The manager's end: a datagram socket at `name` (a path, or "@..." for an abstract one) that
// NOTIFY_SOCKET names while the object lives, with the watchdog variables as given.
class TNotifySocket {
 public:
  explicit TNotifySocket(const std::string& name) {
    FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), name.size());
    if (name[0] == '@') address.sun_path[0] = '\0';
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    if (bind(FSocket, reinterpret_cast<sockaddr*>(&address), length) != 0)
      throw std::runtime_error("cannot bind " + name);
    setenv("NOTIFY_SOCKET", name.c_str(), 1);
  }
  ~TNotifySocket() {
    close(FSocket);
    for (const char* name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"}) unsetenv(name);
  }

  // The next datagram, or nothing when none comes within the timeout.
  std::optional<std::string> Receive(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    pollfd p{FSocket, POLLIN, 0};
    if (poll(&p, 1, int(timeout.count())) != 1) return std::nullopt;
    char buffer[4096];
    ssize_t n = recv(FSocket, buffer, sizeof buffer, 0);
    return n < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, size_t(n)));
  }
  // Skips datagrams until one begins with `start`; false when none does in time.
  bool WaitFor(const std::string& start) {
    while (std::optional<std::string> message = Receive()) {
      if (message->starts_with(start)) return true;
    }
    return false;
  }

 private:
  int FSocket = -1;
};

struct TWatchdogCase {
  const char* name;
  const char* usec;  // WATCHDOG_USEC, null unset
  // WATCHDOG_PID: "self" for this process, null unset.
  const char* pid;
  bool pings;
};

void PrintTo(const TWatchdogCase& c, std::ostream* os) { *os << c.name; }

class ServiceNotifierWatchdog : public testing::TestWithParam<TWatchdogCase> {};

TEST_P(ServiceNotifierWatchdog, PingsOnlyAWatchdogThatIsOurs) {
  TTempDir dir;
  TNotifySocket manager((dir / "notify").string());
  if (GetParam().usec) setenv("WATCHDOG_USEC", GetParam().usec, 1);
  if (GetParam().pid) setenv("WATCHDOG_PID", GetParam().pid == std::string("self") ? std::to_string(getpid()).c_str() : GetParam().pid, 1);
  TServiceNotifier notifier;
  // Half of a 2 µs watchdog has passed by the time the loop turns.
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(2)) {
  }
  notifier.Alive();
  notifier.Stopping();
  EXPECT_EQ(manager.Receive(), GetParam().pings ? "WATCHDOG=1" : "STOPPING=1\nSTATUS=saving and stopping");
}

INSTANTIATE_TEST_SUITE_P(
    Environment, ServiceNotifierWatchdog,
    testing::Values(TWatchdogCase{"NoPidIsOurs", "2", nullptr, true},
                    TWatchdogCase{"OurPid", "2", "self", true},
                    TWatchdogCase{"AnotherProcesssPid", "2", "1", false},
                    TWatchdogCase{"NoWatchdog", nullptr, nullptr, false},
                    TWatchdogCase{"UnreadablePeriod", "2s", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceNotifier, ReachesAnAbstractSocketAndHoldsBackAStatusWithinTheSecond) {
  std::string name = "@morvane-notify-test-" + std::to_string(getpid());
  TNotifySocket manager(name);
  TServiceNotifier notifier;
  notifier.Ready(0);
  EXPECT_EQ(manager.Receive(), "READY=1\nSTATUS=0 players online");
  // Within a second of the last status, a change waits for a later turn of the loop.
  notifier.Players(4);
  notifier.Stopping();
  EXPECT_EQ(manager.Receive(), "STOPPING=1\nSTATUS=saving and stopping");
}

TEST(ServiceNotifier, WithoutAManagerSendsNothingAndLogsNothing) {
  unsetenv("NOTIFY_SOCKET");
  setenv("WATCHDOG_USEC", "2", 1);
  testing::internal::CaptureStderr();
  {
    TServiceNotifier notifier;
    notifier.Ready(0);
    notifier.Alive();
    notifier.Players(3);
    notifier.Stopping();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  unsetenv("WATCHDOG_USEC");
}

// The real server under a manager: ready only once it serves, pinging from its loop, the players
// in its status, and the stop announced before the final save.
TEST(ServiceNotifierServer, ReadyAfterThePortsListenThenPingsStatusAndStopping) {
  TTempDir dir;
  TNotifySocket manager((dir / "notify").string());
  setenv("WATCHDOG_USEC", "200000", 1);
  TTestServer server;
  // Checked the moment the ready message arrives, while the server goes on. The warm-up pings
  // the watchdog before it.
  auto ready = std::async(std::launch::async, [&] {
    std::optional<std::string> first;
    do first = manager.Receive();
    while (first == "WATCHDOG=1");
    std::string seen = first.value_or("(nothing)");
    if (server.Stdout().find("準備完了.") == std::string::npos) seen += " before the ready line";
    for (const char* service : {"Admin", "Login", "School", "Attraction", "Comm"}) {
      int s = ConnectLoopback(server.Port(service));
      if (s < 0) seen += std::string(" before ") + service + " listened";
      close(s);
    }
    return seen;
  });
  server.Start();
  EXPECT_EQ(ready.get(), "READY=1\nSTATUS=0 players online");

  EXPECT_TRUE(manager.WaitFor("WATCHDOG=1"));
  auto player = server.Connect("Comm");
  EXPECT_TRUE(manager.WaitFor("STATUS=1 players online"));

  server.Signal(SIGTERM);
  EXPECT_TRUE(manager.WaitFor("STOPPING=1"));
  EXPECT_EQ(server.WaitExit(), 0);
}

}  // namespace
