// The account store at a large player base: one save pass of 10000 changed accounts (the time
// it holds the global lock), the memory one loaded account takes, and one password check.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "data/items/item_tables.h"
#include "base/log.h"
#include "store/account_db.h"
#include "store/password.h"
#include "world/chara_db.h"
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
    SetItemTables(&Tables);
  }
  ~TBenchItems() { SetItemTables(nullptr); }
  TItemTables Tables;
};

std::unique_ptr<TCharaDB> NewCharaDB(int32_t& nextID) {
  TWorldEnv env;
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
std::unique_ptr<TCharaDB> StoreAccounts(TAccountDB& db, int32_t& nextID) {
  auto charas = NewCharaDB(nextID);
  FillAccounts(*charas, HashPassword("benchmark"));
  db.Open();
  TQuietStdout quiet;
  db.SaveAllAccounts(*charas);
  return charas;
}

void BM_SaveAllAccounts10000Changed(benchmark::State& state) {
  TBenchItems items;
  TBenchStore store;
  int32_t nextID = 256;
  TAccountDB db(store.File());
  auto charas = StoreAccounts(db, nextID);
  TQuietStdout quiet;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& chara : *charas) chara->SetModified(true);
    state.ResumeTiming();
    db.SaveAllAccounts(*charas);
  }
  state.counters["accounts"] = kAccounts;
}
BENCHMARK(BM_SaveAllAccounts10000Changed)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MemoryPerLoadedAccount(benchmark::State& state) {
  TBenchItems items;
  TBenchStore store;
  int32_t nextID = 256;
  {
    TAccountDB db(store.File());
    StoreAccounts(db, nextID);
  }
  double perAccount = 0;
  for (auto _ : state) {
    TQuietStdout quiet;
    malloc_trim(0);
    size_t before = mallinfo2().uordblks;
    auto charas = NewCharaDB(nextID);
    TAccountDB db(store.File());
    db.LoadAllAccounts(*charas, {}, store.Dir / "save/Account.xml");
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
