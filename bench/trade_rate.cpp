// Trades completed per second on the running server between pairs of players standing together
// in the town, 1 and 10 pairs at the same time, and the longest frame of the server's frame loop
// meanwhile (its "最長フレーム" line at shutdown; it also covers the players' entry). A trade is
// the whole exchange: request, acceptance, one basket line (one strawberry milk), both
// confirmations and both completions, until both sides hold the completion notice. The pairs
// hand the milk back and forth, so a run never runs out. Each measurement runs a fresh server for
// a 10 s window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/loopback.h"
#include "support/bench_server.h"
#include "client/world_client.h"
#include "protocol/messages/item_requests.h"

namespace {

constexpr auto kWindow = std::chrono::seconds(10);
constexpr uint32_t kStrawberryMilk = 0x3000000u | 10005;


void Await(TFrameClient& c, uint16_t id) {
  if (!c.ReceiveUntil(id)) throw std::runtime_error("trade step not answered");
}

// One whole trade in which `giver` hands one strawberry milk to `taker`.
void OneTrade(client::TWorldClient& giver, client::TWorldClient& taker) {
  giver.School.Send(client::TMsgGameTradeRequestReq(taker.CharaID()));
  Await(taker.School, idTMsgGameTradeResponseReq);
  taker.School.Send(client::TMsgGameTradeResponseAns(1));
  Await(giver.School, idTMsgGameTradeOtherSideAttendNtf);
  giver.School.Send(client::TMsgGameTradeBasketReq(kStrawberryMilk, 1));
  Await(taker.School, idTMsgGameTradeOtherSideBasketInfoNtf);
  for (auto* p : {&giver, &taker}) p->School.Send(client::TEmptyRequest(idTMsgGameTradeOkReq));
  for (auto* p : {&giver, &taker}) p->School.Send(client::TEmptyRequest(idTMsgGameTradeCompleteReq));
  Await(giver.School, idTMsgGameTradeCompleteNtf);
  Await(taker.School, idTMsgGameTradeCompleteNtf);
}

void BM_Trades(benchmark::State& state) {
  const int pairs = int(state.range(0));
  TBenchServer server;
  std::vector<std::unique_ptr<client::TWorldClient>> players;
  for (int i = 0; i < pairs * 2; ++i) {
    auto p = std::make_unique<client::TWorldClient>();
    p->Join(server.Login, "trader" + std::to_string(i));
    p->EnterAndLoad();
    players.push_back(std::move(p));
  }
  std::atomic<long> done{0}, failed{0};
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < pairs; ++i)
      threads.emplace_back([&, i] {
        client::TWorldClient& a = *players[size_t(2 * i)];
        client::TWorldClient& b = *players[size_t(2 * i + 1)];
        for (long n = 0; !stop; ++n) {
          try {
            n % 2 == 0 ? OneTrade(a, b) : OneTrade(b, a);
            done++;
          } catch (const std::exception&) {
            failed++;
            return;
          }
        }
      });
    std::this_thread::sleep_for(kWindow);
    stop = true;
    for (auto& t : threads) t.join();
  }
  state.counters["trades_per_s"] = double(done) / double(kWindow.count());
  state.counters["failed"] = double(failed);
  players.clear();
  state.counters["longest_frame_ms"] = server.Stop();
}

}  // namespace

BENCHMARK(BM_Trades)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
