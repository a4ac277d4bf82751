// The account store at a large player base: one save pass of 10000 changed accounts, done the
// old way (everything under the global lock) and the present way (copy under the lock, write
// without it), each with how long the lock was held and how long a frame waited meanwhile; the
// present way also on the shared PostgreSQL store, the accounts held by the benchmark's world
// (the pass checks the holds in its one transaction); the memory one loaded account takes, and
// one password check.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "base/global_lock.h"
#include "base/log.h"
#include "base/random.h"
#include "data/items/item_tables.h"
#include "store/account_db.h"
#include "store/password.h"
#include "store/pg_account_store.h"
#include "support/shared_store.h"
#include "world/accounts/account_persistence.h"
#include "world/accounts/account_record.h"
#include "world/accounts/chara_db.h"
#include "world/accounts/chara_document.h"
#include "world/world_env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAccounts = 10000;

// Item definitions for a typical inventory.
struct TBenchItems {
  TBenchItems() {
    for (int i = 0; i < 20; ++i) {
      auto be = std::make_unique<TBeItemData>();
      be->ItemType = 1000 + i;
      be->EquipPos = 1 << (i % 9);
      Tables.BeItems.Add(std::move(be));
      auto co = std::make_unique<TCoItemData>();
      co->ItemType = 2000 + i;
      Tables.CoItems.Add(std::move(co));
      auto en = std::make_unique<TEnItemData>();
      en->ItemType = 3000 + i;
      Tables.EnItems.Add(std::move(en));
      auto star = std::make_unique<TStarItemData>();
      star->ItemType = 4000 + i;
      star->Day = 30;
      Tables.StarItems.Add(std::move(star));
    }
  }
  TItemTables Tables;
  TItemSerials Serials;
  TRandom Random{1};
};

std::unique_ptr<TCharaDB> NewCharaDB(int32_t& nextID, TBenchItems& items) {
  TWorldEnv env;
  env.Items = &items.Tables;
  env.ItemSerials = &items.Serials;
  env.Random = &items.Random;
  env.NextCharaID = [&nextID] { return nextID++; };
  env.IssueTelNumber = [](uint16_t n) { return int32_t(n); };
  env.DefaultShout = [] { return false; };
  return std::make_unique<TCharaDB>(std::move(env));
}

// A played character: a dozen pieces of equipment, potions, a locker, variables.
void FillAccounts(TCharaDB& charas, const std::string& passwordHash) {
  for (int i = 0; i < kAccounts; ++i) {
    TChara& c = charas.Add("player" + std::to_string(i), passwordHash);
    c.LoadChara({"名前" + std::to_string(i), 1000 + i % 9000, 1 + i % 2, 1 + i % 2, 1, 2, 3, 4, 5, 1});
    for (int k = 0; k < 12; ++k) c.BeItemList.Add(1000 + (i + k) % 20);
    for (int k = 0; k < 4; ++k) c.DoEquipByIndex(k, false);
    for (int k = 0; k < 6; ++k) c.CoItemList.IncItem(2000 + k, 10 + k);
    for (int k = 0; k < 3; ++k) c.EnItemList.IncItem(3000 + k, 1 + k);
    c.StarBeItemList.Add(4000 + i % 20, 1);
    c.Lockers[0].BeItemList.Add(1000 + i % 20);
    c.Lockers[0].CoItemList.IncItem(2005, 99);
    c.Variables.Add("quest.main", std::to_string(i % 40));
    c.Variables.Add("quest.side", "done");
    c.Taff = 1000000 + i;
    c.SetFreshly(true);
    c.SetModified(true);
  }
}

struct TBenchStore {
  TBenchStore() : Dir(fs::temp_directory_path() / ("morvane_bench_store_" + std::to_string(getpid()))) {
    fs::remove_all(Dir);
  }
  ~TBenchStore() { fs::remove_all(Dir); }
  fs::path File() const { return Dir / "save/Account.db"; }
  fs::path Dir;
};

// Log lines of the save pass would only measure the console.
struct TQuietStdout {
  TQuietStdout() : Saved(dup(1)) { freopen("/dev/null", "w", stdout); }
  ~TQuietStdout() {
    fflush(stdout);
    dup2(Saved, 1);
    close(Saved);
  }
  int Saved;
};

// The accounts, stored once (so their rows exist) in the open store.
std::unique_ptr<TCharaDB> StoreAccounts(IAccountStore& db, TGlobalLock& lock, int32_t& nextID,
                                        TBenchItems& items) {
  auto charas = NewCharaDB(nextID, items);
  FillAccounts(*charas, HashPassword("benchmark"));
  db.Open();
  TQuietStdout quiet;
  TAccountPersistence(db, *charas, lock).SaveAllAccounts();
  return charas;
}

bool InUse(const TChara& c) { return c.AccLogin || c.CharaLogin() || c.CommLogin(); }

// The pass as it was: documents built from the accounts and written, all under the global lock.
void OldSaveAllAccounts(IAccountStore& db, TCharaDB& charas, TGlobalLock& lock) {
  std::lock_guard world(lock);
  std::vector<TChara*> changed;
  std::vector<TAccountRow> rows;
  for (const auto& chara : charas) {
    if (!chara->Modified()) continue;
    changed.push_back(chara.get());
    rows.push_back({chara->AccountID(), AccountDocument(*chara), chara->Freshly()});
  }
  std::optional<std::vector<bool>> written = db.WriteBatch(rows);
  if (!written) return;
  LogLine("アカウントデータを保存しました.");
  for (size_t i = 0; i < changed.size(); ++i) {
    if (!(*written)[i]) continue;
    changed[i]->SetFreshly(false);
    if (!InUse(*changed[i])) changed[i]->SetModified(false);
  }
}

// What the rest of the server sees of the global lock while a pass runs: a probe that asks for
// it every millisecond (its longest wait is the longest time the lock was held in one piece)
// and a frame loop that takes it every 33 ms (its longest frame, from the frame's start until
// it has the lock, counting the sleep it was due to end).
class TLockWatch {
 public:
  explicit TLockWatch(TGlobalLock& lock) : FLock(lock) {
    FProbe = std::thread([this] { Loop(std::chrono::milliseconds(1), FLongestWait); });
    FFrames = std::thread([this] { Loop(std::chrono::milliseconds(33), FLongestFrame); });
  }
  ~TLockWatch() {
    FStop = true;
    FProbe.join();
    FFrames.join();
  }
  double LongestWaitMs() const { return FLongestWait.load() / 1000.0; }
  double LongestFrameMs() const { return FLongestFrame.load() / 1000.0; }

 private:
  void Loop(std::chrono::milliseconds period, std::atomic<int64_t>& longest) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!FStop) {
      auto start = Clock::now();
      { std::lock_guard world(FLock); }
      int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      if (period.count() > 1) us = std::max<int64_t>(us, std::chrono::duration_cast<std::chrono::microseconds>(
                                                                Clock::now() - next).count());
      if (us > longest) longest = us;
      next += period;
      if (next < Clock::now()) next = Clock::now();  // an overrun frame is not made up for
      std::this_thread::sleep_until(next);
    }
  }

  TGlobalLock& FLock;
  std::atomic<bool> FStop{false};
  std::atomic<int64_t> FLongestWait{0}, FLongestFrame{0};
  std::thread FProbe, FFrames;
};

// The benchmark's world holds every stored account until long after the run, as a world holds its
// players' accounts, and the store writes only what it holds.
void HoldEveryAccount(const std::string& uri, IAccountStore& db) {
  const TLeaseHolder holder{.WorldID = 1, .Epoch = 1, .Time = std::chrono::hours(1)};
  TPgConnection connection(uri);
  connection.Connect();
  connection.Exec("INSERT INTO lease (account_id, world_id, epoch, expires) "
                  "SELECT id, $1::integer, $2::bigint, now() + make_interval(secs => $3::integer) FROM account",
                  {{std::to_string(holder.WorldID)}, {std::to_string(holder.Epoch)}, {std::to_string(holder.Time.count())}});
  db.FenceWrites(holder);
}

// One pass over 10000 changed accounts, on the embedded store or the shared one; wall time per
// pass, the lock's longest hold and the longest frame as counters (the worst of the iterations),
// and how many accounts the last pass wrote (all of them, or a hold was not seen).
template <class TPass>
void RunSavePass(benchmark::State& state, bool shared, TPass pass) {
  TBenchItems items;
  TBenchStore store;
  int32_t nextID = 256;
  TGlobalLock lock;
  const std::string uri = shared ? NewSharedStore() : "";
  std::unique_ptr<IAccountStore> db;
  if (shared)
    db = std::make_unique<TPgAccountStore>(uri);
  else
    db = std::make_unique<TAccountDB>(store.File());
  auto charas = StoreAccounts(*db, lock, nextID, items);
  if (shared) HoldEveryAccount(uri, *db);
  TAccountPersistence accounts(*db, *charas, lock);
  TQuietStdout quiet;
  double held = 0, frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& chara : *charas) chara->SetModified(true);
    {
      TLockWatch watch(lock);
      state.ResumeTiming();
      pass(*db, *charas, accounts, lock);
      state.PauseTiming();
      held = std::max(held, watch.LongestWaitMs());
      frame = std::max(frame, watch.LongestFrameMs());
    }
    state.ResumeTiming();
  }
  state.counters["accounts"] = kAccounts;
  state.counters["written"] = double(std::count_if(charas->begin(), charas->end(), [](const auto& c) { return !c->Modified(); }));
  state.counters["lock_held_ms"] = held;
  state.counters["longest_frame_ms"] = frame;
}

void BM_SavePassOldAllUnderLock(benchmark::State& state) {
  RunSavePass(state, false, [](IAccountStore& db, TCharaDB& charas, TAccountPersistence&, TGlobalLock& lock) {
    OldSaveAllAccounts(db, charas, lock);
  });
}
BENCHMARK(BM_SavePassOldAllUnderLock)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// store:0 the embedded file, store:1 the shared store.
void BM_SavePassCopyUnderLock(benchmark::State& state) {
  RunSavePass(state, state.range(0) == 1, [](IAccountStore&, TCharaDB&, TAccountPersistence& accounts, TGlobalLock&) {
    accounts.SaveAllAccounts();
  });
}
BENCHMARK(BM_SavePassCopyUnderLock)
    ->ArgName("store")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The part of the present pass that holds the lock: copying 10000 changed accounts.
void BM_CopyChangedAccounts(benchmark::State& state) {
  TBenchItems items;
  int32_t nextID = 256;
  auto charas = NewCharaDB(nextID, items);
  FillAccounts(*charas, HashPassword("benchmark"));
  for (auto _ : state) {
    std::vector<TAccountRecord> records;
    records.reserve(charas->Count());
    for (const auto& chara : *charas) SnapshotAccount(*chara, records.emplace_back());
    benchmark::DoNotOptimize(records.data());
    state.PauseTiming();  // the pass frees the copies with the lock released
    records = {};
    state.ResumeTiming();
  }
  state.counters["accounts"] = kAccounts;
}
BENCHMARK(BM_CopyChangedAccounts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryPerLoadedAccount(benchmark::State& state) {
  TBenchItems items;
  TBenchStore store;
  int32_t nextID = 256;
  TGlobalLock lock;
  {
    TAccountDB db(store.File());
    StoreAccounts(db, lock, nextID, items);
  }
  double perAccount = 0;
  for (auto _ : state) {
    TQuietStdout quiet;
    malloc_trim(0);
    size_t before = mallinfo2().uordblks;
    auto charas = NewCharaDB(nextID, items);
    TAccountDB db(store.File());
    TAccountPersistence(db, *charas, lock).LoadAllAccounts({}, store.Dir / "save/Account.xml");
    db.Close();
    size_t after = mallinfo2().uordblks;
    perAccount = double(after - before) / double(charas->Count());
  }
  state.counters["bytes_per_account"] = perAccount;
}
BENCHMARK(BM_MemoryPerLoadedAccount)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CheckPassword(benchmark::State& state) {
  std::string stored = HashPassword("correct horse");
  for (auto _ : state) benchmark::DoNotOptimize(CheckPassword("correct horse", stored));
}
BENCHMARK(BM_CheckPassword)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
