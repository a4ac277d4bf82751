// Building one message and sending it to 1000 connections of a service: the cost of a
// world-wide notice. The clients are drained by one epoll thread so the sends never back up;
// an iteration ends when every client has received the whole frame.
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

namespace {

constexpr int kConnections = 1000;

void BM_BroadcastTo1000(benchmark::State& state) {
  TNetPool pool;
  TGlobalLock lock;
  TNetContext context{pool.Io(), lock, false, {}};
  TServerBase server("Bench", FreeLoopbackPort(), context);
  server.Open();

  int ep = epoll_create1(0);
  std::vector<int> clients;
  for (int i = 0; i < kConnections; ++i) {
    int s = ConnectLoopback(server.Port());
    if (s < 0) return state.SkipWithError("connect failed");
    fcntl(s, F_SETFL, O_NONBLOCK);  // the drain reads until a socket is empty
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = s;
    epoll_ctl(ep, EPOLL_CTL_ADD, s, &ev);
    clients.push_back(s);
  }
  while (server.PlayerCount() < kConnections) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
  for (auto _ : state) {
    {
      std::lock_guard guard(lock);
      IKelPacket notice = MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, clock++ & 3);
      server.BroadcastPacket(notice);
      expected += uint64_t(notice->Frame().size()) * kConnections;
    }
    while (received.load() < expected) std::this_thread::yield();
  }
  state.counters["sends"] = benchmark::Counter(double(state.iterations()) * kConnections, benchmark::Counter::kIsRate);
  state.counters["ns_per_send"] = benchmark::Counter(double(state.iterations()) * kConnections,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  stop = true;
  drain.join();
  for (int s : clients) close(s);
  close(ep);
  server.Close();
}

}  // namespace

BENCHMARK(BM_BroadcastTo1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
