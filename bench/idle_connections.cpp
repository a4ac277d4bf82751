// CPU spent on idle connections: the running server with 1000 connected clients that send
// nothing, side by side with a model of a thread-per-connection design in which every
// connection's thread checks its socket and sleeps 1 ms in a loop. Each measurement lasts 30 s
// of wall time (one iteration); the figure is CPU seconds per wall second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/loopback.h"
#include "support/cpu_time.h"

namespace {

constexpr int kConnections = 1000;
constexpr auto kWindow = std::chrono::seconds(30);

// User plus system CPU seconds of a process, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13
  unsigned long utime = 0, stime = 0;
  fields >> utime >> stime;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void BM_ServerWith1000IdleClients(benchmark::State& state) {
  char pattern[] = "/tmp/morvane-bench-XXXXXX";
  std::string root = mkdtemp(pattern);
  std::system((std::string(SOURCE_DIR) + "/tools/prepare_root.sh " + TOOLS_BIN_DIR + " " + root + " >/dev/null").c_str());
  uint16_t school = FreeLoopbackPort();
  std::ofstream(root + "/morvane.ini") << "[Server]\r\nAdminPort=" << FreeLoopbackPort() << "\r\nLoginPort=" << FreeLoopbackPort()
                                       << "\r\nSchoolPort=" << school << "\r\nAttractionPort=" << FreeLoopbackPort()
                                       << "\r\nCommPort=" << FreeLoopbackPort() << "\r\n";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(root.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(MORVANE_BIN, MORVANE_BIN, "--root", root.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::vector<int> clients;
  for (int tries = 0; tries < 300 && clients.empty(); ++tries) {
    int s = ConnectLoopback(school);
    if (s >= 0) clients.push_back(s);
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  while (clients.size() < kConnections) clients.push_back(ConnectLoopback(school));
  if (std::count(clients.begin(), clients.end(), -1) > 0) state.SkipWithError("not every client could connect");
  // Each client says its version first, as the game's client does: a connection that never
  // sends a message is closed after 30 s.
  const uint8_t version[] = {4, 0, 0, 0, 0x21, 0x4E, 0, 0, 0, 0};
  for (int s : clients)
    if (s >= 0 && write(s, version, sizeof version) != ssize_t(sizeof version)) state.SkipWithError("write failed");
  std::this_thread::sleep_for(std::chrono::seconds(1));  // connect handling done

  double cpu = 0;
  for (auto _ : state) {
    double before = ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(kWindow);
    cpu = ProcessCpuSeconds(pid) - before;
  }
  state.counters["cpu_s_per_s"] = cpu / double(kWindow.count());

  for (int s : clients) close(s);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::system(("rm -rf " + root).c_str());
}

void BM_ThreadPerConnectionPolling1ms(benchmark::State& state) {
  // Loopback connection pairs: the model's threads poll the accepted ends.
  uint16_t port = 0;
  int listener = ListenLoopback(port, kConnections);
  std::vector<int> peers, accepted;
  for (int i = 0; i < kConnections; ++i) {
    peers.push_back(ConnectLoopback(port));
    accepted.push_back(accept(listener, nullptr, nullptr));
  }

  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int fd : accepted)
    threads.emplace_back([fd, &stop] {
      char buf[4096];
      while (!stop) {
        // Is anything there? Move it into the buffer without waiting, then sleep 1 ms.
        recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  std::this_thread::sleep_for(std::chrono::seconds(1));

  double cpu = 0;
  for (auto _ : state) {
    double before = SelfCpuSeconds();
    std::this_thread::sleep_for(kWindow);
    cpu = SelfCpuSeconds() - before;
  }
  state.counters["cpu_s_per_s"] = cpu / double(kWindow.count());

  stop = true;
  for (auto& t : threads) t.join();
  for (int s : peers) close(s);
  for (int s : accepted) close(s);
  close(listener);
}

}  // namespace

BENCHMARK(BM_ServerWith1000IdleClients)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThreadPerConnectionPolling1ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
