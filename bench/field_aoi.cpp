// One field of 256 x 256 cells with 1000 characters walking at random: the area-of-interest work
// of one frame (each character's step through its move order: grid update, appear and disappear
// notices, the step notice to the area). Also the memory of one loaded account with the starting
// inventory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/random.h"
#include "data/field_data.h"
#include "data/items/item_tables.h"
#include "data/map_data.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

namespace {

// Counts what it is sent; the messages themselves are built and shared as in the server.
class TCountingConnection : public ICharaConnection {
 public:
  void SendPacket(const IKelPacket&) override { ++Sent; }
  void Disconnect() override {}
  void ReleaseAndDisconnect() override {}
  int64_t Sent = 0;
};

struct TBenchWorld {
  TBenchWorld() {
    env.StatusOf = [](int level) { return TStatusEntry{10 + level, 20, 30, 40}; };
    env.NextCharaID = [this] { return nextID++; };
    env.IssueTelNumber = [](uint16_t ending) { return int32_t(ending); };
    env.DefaultShout = [] { return false; };
    env.Fields = &fields;
    for (int32_t type = 150001; type <= 150012; ++type) {
      auto row = std::make_unique<TBeItemData>();
      row->ItemType = type;
      row->EquipPos = 1 << ((type - 150001) % 6);
      tables.BeItems.Add(std::move(row));
    }
    auto potion = std::make_unique<TCoItemData>();
    potion->ItemType = 10005;
    tables.CoItems.Add(std::move(potion));
    env.Items = &tables;
    env.ItemSerials = &serials;
    env.Random = &random;
    db = std::make_unique<TCharaDB>(env);
  }

  TField& AddOpenField(int size) {
    row.ID = 90;
    row.Name = "bench";
    TMapData map;
    map.SetSize(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) map.SetCell(x, y, true);
    return fields.Add(std::make_unique<TField>(row, map));
  }

  TItemTables tables;
  TItemSerials serials;
  TRandom random{7};
  TFieldData row;
  TFieldList fields;
  TWorldEnv env;
  int32_t nextID = 256;
  std::unique_ptr<TCharaDB> db;
};

void BM_FieldAOIFrame(benchmark::State& state) {
  const int kCharas = 1000;
  const int kSize = 256;
  const int stepEvery = int(state.range(0));  // a character steps every this many frames
  TBenchWorld world;
  TField& field = world.AddOpenField(kSize);
  TCountingConnection connection;
  std::mt19937 random(7);
  std::vector<TChara*> charas;
  for (int i = 0; i < kCharas; ++i) {
    TChara& c = world.db->Add("acc" + std::to_string(i), "pw");
    TMakeCharaRec rec;
    rec.Name = "c" + std::to_string(i);
    c.LoadChara(rec);
    c.SetContext(&connection);
    c.SetCharaLogin(true);
    c.Field = &field;
    c.SetPoint({uint16_t(random() % kSize), uint16_t(random() % kSize)});
    c.SetFieldState(TFieldState::fsNormal);
    charas.push_back(&c);
  }
  std::uniform_int_distribution<int> step(-1, 1);
  int64_t frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < charas.size(); ++i) {
      if ((frame + int64_t(i)) % stepEvery != 0) continue;
      TChara& c = *charas[i];
      TNextPoint order;
      TMapPoint p = c.Point();
      order.NextX = int8_t(step(random));
      order.NextY = int8_t(step(random));
      order.CurPoint = {uint16_t(std::clamp(p.X + order.NextX, 0, kSize - 1)),
                        uint16_t(std::clamp(p.Y + order.NextY, 0, kSize - 1))};
      c.SetNextPoint(order);
    }
    ++frame;
  }
  state.counters["msgs/frame"] =
      benchmark::Counter(double(connection.Sent) / double(frame));
}
// 1: every character steps every frame (worst case); 12: one step per 400 ms, the client's pace.
BENCHMARK(BM_FieldAOIFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

void BM_MemoryPerAccount(benchmark::State& state) {
  const int kAccounts = 10000;
  for (auto _ : state) {
    TBenchWorld world;
    world.AddOpenField(256);
    long before = ResidentBytes();
    for (int i = 0; i < kAccounts; ++i) {
      TChara& c = world.db->Add("account" + std::to_string(i), "hashed-password-of-64-bytes");
      TMakeCharaRec rec;
      rec.Name = "name" + std::to_string(i);
      rec.School = 1;
      rec.Sex = 1 + i % 2;
      rec.BloodType = 1;
      c.MakeChara(rec);  // six pieces of clothing (three worn) and 20 potions
    }
    long after = ResidentBytes();
    state.counters["bytes/account"] = double(after - before) / kAccounts;
  }
}
BENCHMARK(BM_MemoryPerAccount)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
