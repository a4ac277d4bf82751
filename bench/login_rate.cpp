// Full logins per second on the running server (version check, authentication, join answer,
// then the connection is closed), with 1, 10 and 100 clients logging in at the same time, each
// on its own account, and the longest frame of the server's frame loop meanwhile (from its
// "最長フレーム" line at shutdown; it also covers the registration of the accounts before).
// Each measurement runs a fresh server for a 10 s window; 0 clients gives the idle baseline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/login_client.h"
#include "client/loopback.h"

namespace {

constexpr auto kWindow = std::chrono::seconds(10);

struct TBenchServer {
  std::string Root;
  uint16_t Login = 0;
  pid_t Pid = -1;

  TBenchServer() {
    char pattern[] = "/tmp/morvane-bench-XXXXXX";
    Root = mkdtemp(pattern);
    std::system((std::string(SOURCE_DIR) + "/tools/prepare_root.sh " + TOOLS_BIN_DIR + " " + Root + " >/dev/null").c_str());
    Login = FreeLoopbackPort();
    std::ofstream(Root + "/morvane.ini") << "[Server]\r\nNoSave=1\r\nAdminPort=" << FreeLoopbackPort()
                                         << "\r\nLoginPort=" << Login << "\r\nSchoolPort=" << FreeLoopbackPort()
                                         << "\r\nAttractionPort=" << FreeLoopbackPort()
                                         << "\r\nCommPort=" << FreeLoopbackPort() << "\r\n";
    Pid = fork();
    if (Pid == 0) {
      if (chdir(Root.c_str()) != 0) _exit(127);
      int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      execl(MORVANE_BIN, MORVANE_BIN, "--root", Root.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 600; ++tries) {
      int s = ConnectLoopback(Login);
      if (s >= 0) {
        close(s);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Stops the server and answers its longest frame in ms (-1 when not reported).
  int Stop() {
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    std::ifstream in(Root + "/stdout.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::system(("rm -rf " + Root).c_str());
    const std::string marker = "最長フレーム ";
    size_t at = text.rfind(marker);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + marker.size());
  }
};

// One full login; false when the account was still held by the previous connection's end.
bool FullLogin(uint16_t port, const std::string& id) {
  client::TLoginClient login;
  login.Connect("127.0.0.1", port);
  login.CheckVersion();
  if (login.Authenticate(id, "pw").Result != 1) return false;
  return login.JoinGame().Result == 1;
}

void BM_FullLogins(benchmark::State& state) {
  const int clients = int(state.range(0));
  TBenchServer server;
  for (int i = 0; i < clients; ++i) {
    client::TLoginClient login;
    login.Connect("127.0.0.1", server.Login);
    login.CheckVersion();
    login.Authenticate("make_bot" + std::to_string(i), "pw");
    client::TCharaRequest rec;
    rec.Name = "bot" + std::to_string(i);
    login.CreateChara(rec);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  std::atomic<long> done{0}, busy{0};
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
      threads.emplace_back([&, i] {
        std::string id = "bot" + std::to_string(i);
        while (!stop) {
          try {
            (FullLogin(server.Login, id) ? done : busy)++;
          } catch (const std::exception&) {
            busy++;
          }
        }
      });
    std::this_thread::sleep_for(kWindow);
    stop = true;
    for (auto& t : threads) t.join();
  }
  state.counters["logins_per_s"] = double(done) / double(kWindow.count());
  state.counters["refused_per_s"] = double(busy) / double(kWindow.count());
  state.counters["longest_frame_ms"] = server.Stop();
}

}  // namespace

BENCHMARK(BM_FullLogins)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
