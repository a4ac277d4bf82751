// How long the accounts of a killed world stay locked to it: world A (east) of a shared store
// holds 200 players in the school service (their accounts made in world B before) and is killed with SIGKILL; pollers then log in to each
// account through world B (west) until the login succeeds, and the time from the kill to each
// account's first successful login is taken. restart:0 leaves A dead (the holds end with their
// lease time, 10 s, renewed every third of it); restart:1 starts A again at once (its new epoch
// frees the old holds at its start). Real worlds on a throwaway PostgreSQL cluster.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "client/login_client.h"
#include "client/world_client.h"
#include "support/shared_store.h"
#include "support/test_server.h"
#include "world/accounts/account_leases.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 200;
constexpr int kLeaseSeconds = 10;
// Each poll is a whole login with its password check; enough pollers to go round the accounts
// well within a second on two cores.
constexpr int kPollers = 4;
constexpr auto kGiveUp = std::chrono::seconds(60);

std::string AccountName(int i) { return "ryo" + std::to_string(i); }

// One login through the world; its answer (1: the world has the account now), 0 when it failed.
uint16_t LoginResult(const TTestServer& world, const std::string& name) {
  try {
    client::TLoginClient login;
    login.Connect("127.0.0.1", world.Port("Login"));
    login.CheckVersion();
    return login.Authenticate(name, "pw" + name).Result;
  } catch (const std::exception&) {
    return 0;
  }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_KilledWorldAccountsFree(benchmark::State& state) {
  const bool restart = state.range(0) == 1;
  const std::string uri = NewSharedStore();
  TTestServer east({{"AccountStore", uri}, {"WorldID", "1"}, {"LeaseTime", std::to_string(kLeaseSeconds)}});
  TTestServer west({{"AccountStore", uri}, {"WorldID", "2"}, {"LeaseTime", std::to_string(kLeaseSeconds)}});
  east.Start();
  west.Start();
  // Made in the west, which stores each account with its character when it leaves: a world
  // killed before its first save pass would lose a character it made.
  for (int i = 0; i < kAccounts; ++i) client::TWorldClient().Join(west.Port("Login"), AccountName(i));
  std::this_thread::sleep_for(TAccountLeases::kIdleGrace + std::chrono::seconds(2));
  {
    std::vector<std::unique_ptr<client::TWorldClient>> players;
    for (int i = 0; i < kAccounts; ++i) {
      players.push_back(std::make_unique<client::TWorldClient>());
      players.back()->JoinAs(east.Port("Login"), AccountName(i), "pw" + AccountName(i));
      players.back()->EnterSchool();
    }
    // Past the first renewals, so the kill falls anywhere in a renewal period.
    std::this_thread::sleep_for(std::chrono::seconds(kLeaseSeconds / 2));

    for (auto _ : state) {
      const Clock::time_point killed = Clock::now();
      east.Signal(SIGKILL);
      east.WaitExit();
      double restarted = 0;
      if (restart) {
        east.Start();
        restarted = Seconds(Clock::now() - killed);
      }
      std::vector<double> freeAfter(kAccounts, -1);
      std::atomic<long> refused{0};
      std::vector<std::thread> pollers;
      for (int p = 0; p < kPollers; ++p)
        pollers.emplace_back([&, p] {
          for (bool waiting = true; waiting && Clock::now() - killed < kGiveUp;) {
            waiting = false;
            for (int i = p; i < kAccounts; i += kPollers) {
              if (freeAfter[i] >= 0) continue;
              if (LoginResult(west, AccountName(i)) == 1) {
                freeAfter[i] = Seconds(Clock::now() - killed);
              } else {
                ++refused;
                waiting = true;
              }
            }
          }
        });
      for (auto& poller : pollers) poller.join();
      std::sort(freeAfter.begin(), freeAfter.end());
      state.counters["never_freed"] = double(std::count(freeAfter.begin(), freeAfter.end(), -1.0));
      state.counters["first_free_s"] = freeAfter.back() < 0 ? -1 : *std::upper_bound(freeAfter.begin(), freeAfter.end(), -1.0);
      state.counters["median_free_s"] = freeAfter[kAccounts / 2];
      state.counters["last_free_s"] = freeAfter.back();
      state.counters["refused_logins"] = double(refused);
      if (restart) state.counters["restart_ready_s"] = restarted;
    }
    // The players' connections to the killed world go before the worlds.
  }
  state.counters["accounts"] = kAccounts;
  state.counters["lease_s"] = kLeaseSeconds;
}

}  // namespace

BENCHMARK(BM_KilledWorldAccountsFree)->ArgName("restart")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
