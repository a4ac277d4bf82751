// Full logins per second on the running server (version check, authentication, join answer,
// then the connection is closed), with 1, 10 and 100 clients logging in at the same time, each
// on its own account, and the longest frame of the server's frame loop meanwhile (from its
// "最長フレーム" line at shutdown; it also covers the registration of the accounts before), on
// the embedded store (store:0) and as world 1 of the shared PostgreSQL store (store:1), each
// pair back to back. Each measurement runs a fresh server (and a fresh database) for a 10 s
// window; 0 clients gives the idle baseline.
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
#include "support/bench_server.h"
#include "support/shared_store.h"

namespace {

constexpr auto kWindow = std::chrono::seconds(10);


// One full login; false when the account was still held by the previous connection's end.
bool FullLogin(uint16_t port, const std::string& id) {
  client::TLoginClient login;
  login.Connect("127.0.0.1", port);
  login.CheckVersion();
  if (login.Authenticate(id, "pw").Result != 1) return false;
  return login.JoinGame().Result == 1;
}

void BM_FullLogins(benchmark::State& state) {
  const bool shared = state.range(0) == 1;
  const int clients = int(state.range(1));
  TBenchServer server(shared ? NewSharedStore() : "");
  for (int i = 0; i < clients; ++i) {
    client::TLoginClient login;
    login.Connect("127.0.0.1", server.Login);
    login.CheckVersion();
    login.Authenticate("make_bot" + std::to_string(i), "pw");
    TCharaRequest rec;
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

BENCHMARK(BM_FullLogins)
    ->ArgNames({"store", "clients"})
    ->ArgsProduct({{0, 1}, {0, 1, 10, 100}})  // the first list turns fastest: each pair back to back
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_MAIN();
