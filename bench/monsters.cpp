// Monsters: one hunt field of 256 x 256 cells with 1000 characters and 2000 active monsters,
// the time of one field frame (regeneration, every monster's state machine with its searches,
// paths, steps and attacks, and the notices to the area); and the path finder on a 256 x 256
// map with obstacles, with the open list's decrease found through the cell's heap slot against
// the linear scan over the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/random.h"
#include "data/field_data.h"
#include "data/items/item_tables.h"
#include "data/map_data.h"
#include "data/monster_data.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/monster/monster.h"
#include "world/monster/path_finder.h"

namespace {

class TCountingConnection : public ICharaConnection {
 public:
  void SendPacket(const IKelPacket&) override { ++Sent; }
  void Disconnect() override {}
  void ReleaseAndDisconnect() override {}
  int64_t Sent = 0;
};

// 256 x 256 with about one cell in eight blocked, in short walls.
TMapData ObstacleMap(int size, uint32_t seed) {
  TMapData map;
  map.SetSize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) map.SetCell(x, y, true);
  std::mt19937 random(seed);
  for (int i = 0; i < size * size / 48; ++i) {
    int x = int(random() % size), y = int(random() % size);
    bool across = random() % 2;
    for (int k = 0; k < 6; ++k) map.SetCell(std::min(size - 1, x + (across ? k : 0)), std::min(size - 1, y + (across ? 0 : k)), false);
  }
  return map;
}

void BM_HuntFieldFrame(benchmark::State& state) {
  const int kSize = 256, kCharas = 1000, kMonsters = 2000;
  TWorldEnv env;
  TFieldList fields;
  TItemTables items;
  env.Fields = &fields;
  TItemSerials serials;
  env.Items = &items;
  env.ItemSerials = &serials;
  TRandom draws(5);
  env.Random = &draws;
  env.StatusOf = [](int level) { return TStatusEntry{10 + level, 20, 30, 40}; };
  int32_t nextID = 256;
  env.NextCharaID = [&] { return nextID++; };
  env.IssueTelNumber = [](uint16_t ending) { return int32_t(ending); };
  env.DefaultShout = [] { return false; };
  TCharaDB db(env);
  TFieldData row;
  row.ID = 91;
  row.IsHuntField = true;
  TField& field = fields.Add(std::make_unique<TField>(row, ObstacleMap(kSize, 3)));
  field.Random = &draws;
  TCountingConnection connection;
  std::mt19937 random(11);
  auto freeCell = [&] {
    for (;;) {
      TMapPoint p{uint16_t(random() % kSize), uint16_t(random() % kSize)};
      if (field.CanMove(p.X, p.Y)) return p;
    }
  };
  std::vector<TChara*> charas;
  for (int i = 0; i < kCharas; ++i) {
    TChara& c = db.Add("acc" + std::to_string(i), "pw");
    TMakeCharaRec rec;
    rec.Name = "c" + std::to_string(i);
    c.LoadChara(rec);
    c.SetLevel(300);  // survives the monsters' attacks between refills
    c.CalcStatus(true);
    c.SetContext(&connection);
    c.SetCharaLogin(true);
    c.Field = &field;
    c.SetPoint(freeCell());
    c.SetFieldState(TFieldState::fsNormal);
    charas.push_back(&c);
  }
  THuntMonsterData kind;
  kind.MonsterType = 1101;
  kind.MaxHP = 700;
  kind.Level = 5;
  kind.Exp = 10;
  for (int i = 0; i < kMonsters; ++i) {
    TMapPoint p = freeCell();
    TMonster& m = field.Add(std::make_unique<TMonster>(field, p.X, p.Y, kind));
    m.Active = true;
  }
  // Settle the first searches and paths before timing.
  for (int i = 0; i < 300; ++i) field.UpdateAll(false);
  std::vector<double> times;
  for (auto _ : state) {
    for (TChara* c : charas) c->SetCurrentHP(c->MaxHP());
    auto start = std::chrono::steady_clock::now();
    field.UpdateAll(false);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  int owning = 0;
  for (auto& [id, m] : field.MonsterList()) owning += m->Target() != nullptr;
  state.counters["mean_ms"] = sum / double(times.size());
  state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  state.counters["max_ms"] = times.back();
  state.counters["monsters_with_target"] = owning;
  state.counters["msgs/frame"] = double(connection.Sent) / double(times.size() + 300);
}
BENCHMARK(BM_HuntFieldFrame)->Iterations(1800)->Unit(benchmark::kMillisecond);

void BM_PathSearch(benchmark::State& state) {
  const bool indexed = state.range(0) != 0;
  const int kSize = 256;
  TMapData map = ObstacleMap(kSize, 5);
  std::mt19937 random(17);
  std::vector<std::pair<TMapPoint, TMapPoint>> searches;
  while (searches.size() < 200) {
    TMapPoint s{uint16_t(random() % kSize), uint16_t(random() % kSize)};
    // Monsters' paths: wandering (up to 8 cells) and chasing within the territory (16).
    int reach = searches.size() % 2 ? 8 : 16;
    int gx = std::clamp(int(s.X) + int(random() % (2 * reach + 1)) - reach, 0, kSize - 1);
    int gy = std::clamp(int(s.Y) + int(random() % (2 * reach + 1)) - reach, 0, kSize - 1);
    TMapPoint g{uint16_t(gx), uint16_t(gy)};
    if (map.CanMove(s.X, s.Y) && map.CanMove(g.X, g.Y) && !(s == g)) searches.push_back({s, g});
  }
  // And a few long ones across the map.
  for (int i = 0; i < 20; ++i) searches.push_back({{uint16_t(2 + i), 2}, {uint16_t(250 - i), 250}});
  TPathGrids grids;
  TPathQueue queue(indexed);
  TPath path;
  int64_t found = 0, total = 0;
  for (auto _ : state) {
    for (auto& [s, g] : searches) {
      found += SearchPath(map, map.CanMove(g.X, g.Y), grids, queue, s, g, path);
      ++total;
    }
  }
  state.counters["us/search"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["found"] = double(found) / double(total);
}
BENCHMARK(BM_PathSearch)->ArgName("indexed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
