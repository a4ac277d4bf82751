// The fan-out path: one notice sent to N connections of a service, as a step in a crowd or a
// world-wide notice. The clients are drained by one epoll thread so the sends never back up; an
// iteration ends when every client has received the whole frame. Counters: the time the global
// lock is held per send (what the other handlers wait for), and the process's CPU time per send
// (queueing, the flush and the writes, and the drain thread's reads).
#include <fcntl.h>
#include <benchmark/benchmark.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "client/loopback.h"
#include "net/net_pool.h"
#include "net/server_base.h"
#include "protocol/messages/time_messages.h"
#include "support/cpu_time.h"

namespace {

void BM_Broadcast(benchmark::State& state) {
  const int connections = int(state.range(0));
  TNetPool pool;
  TGlobalLock lock;
  TNetContext context{pool.Io(), lock, false, {}};
  TServerBase server("Bench", FreeLoopbackPort(), context);
  server.Open();

  int ep = epoll_create1(0);
  std::vector<int> clients;
  for (int i = 0; i < connections; ++i) {
    int s = ConnectLoopback(server.Port());
    if (s < 0) return state.SkipWithError("connect failed");
    fcntl(s, F_SETFL, O_NONBLOCK);  // the drain reads until a socket is empty
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = s;
    epoll_ctl(ep, EPOLL_CTL_ADD, s, &ev);
    clients.push_back(s);
  }
  while (server.PlayerCount() < connections) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every session created

  std::atomic<uint64_t> received{0};
  std::atomic<bool> stop{false};
  std::thread drain([&] {
    epoll_event events[256];
    char buf[65536];
    while (!stop) {
      int n = epoll_wait(ep, events, 256, 50);
      for (int i = 0; i < n; ++i) {
        ssize_t got;
        while ((got = recv(events[i].data.fd, buf, sizeof buf, 0)) > 0) received += uint64_t(got);
      }
    }
  });

  uint64_t expected = 0;
  uint8_t clock = 0;
  std::chrono::nanoseconds locked{0};
  double cpuBefore = SelfCpuSeconds();
  for (auto _ : state) {
    {
      std::lock_guard guard(lock);
      auto start = std::chrono::steady_clock::now();
      IKelPacket notice = MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, clock++ & 3);
      server.BroadcastPacket(notice);
      locked += std::chrono::steady_clock::now() - start;
      expected += uint64_t(notice->Frame().size()) * uint64_t(connections);
    }
    while (received.load() < expected) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  double sends = double(state.iterations()) * connections;
  state.counters["lock_ns_per_send"] = double(locked.count()) / sends;
  state.counters["cpu_ns_per_send"] = (SelfCpuSeconds() - cpuBefore) * 1e9 / sends;

  stop = true;
  drain.join();
  for (int s : clients) close(s);
  close(ep);
  server.Close();
}

}  // namespace

BENCHMARK(BM_Broadcast)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
