// Start-up loading of game data at the size of a large world: a 100000-row item table, and a
// map database of 200 maps of 256 x 256 cells.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/items/item_data.h"
#include "data/map_db.h"

namespace {

namespace fs = std::filesystem;

// Generated once per run in a temporary folder, removed at exit.
struct TFixtureFiles {
  fs::path Dir;
  fs::path Table;
  fs::path Maps;

  TFixtureFiles() {
    // mkdtemp replaces the trailing XXXXXX in place and returns null on failure; without the
    // folder no benchmark can run, so the process aborts.
    std::string pattern = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Dir = pattern;
    Table = Dir / "BeItemType.txt";
    std::ofstream table(Table, std::ios::binary);
    table << ";type,name,,,attr,,pos,,weapon,,sex,school,attack,skill\r\n";
    // Each row's fields come from its index; for example, i = 10 gives
    // "100010,item10,,,10,,2,,0,,0,1,10,10".
    for (int i = 0; i < 100000; ++i) {
      table << 100000 + i << ",item" << i << ",,," << i % 40 << ",," << (1 << (i % 9)) << ",,"
            << i % 5 << ",," << i % 2 << ',' << i % 3 << ',' << i % 200 << ',' << i % 50 << "\r\n";
    }
    Maps = Dir / "map.db";
    TMapData map;
    map.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) map.SetCell(x, y, !(x % 16 == 8 && y % 16 >= 4 && y % 16 < 12));
    TMapDBWriter writer;
    // The same map is stored 200 times, as HFX0 to HFX199.
    for (int i = 0; i < 200; ++i) writer.Add("HFX" + std::to_string(i), map);
    std::string bytes = writer.File();
    std::ofstream(Maps, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  ~TFixtureFiles() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
};

const TFixtureFiles& Files() {
  // The function-local static builds the files on first use and removes them at program exit, so
  // every benchmark shares one set.
  static TFixtureFiles files;
  return files;
}

void BM_LoadItemTable100k(benchmark::State& state) {
  const auto& files = Files();
  for (auto _ : state) {
    TKelItemDB<TBeItemData> db;
    db.LoadFromFile(files.Table);
    benchmark::DoNotOptimize(db.Count());
  }
  // One processed item is one table row.
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LoadItemTable100k)->Unit(benchmark::kMillisecond);

void BM_LoadMapDB200x256x256(benchmark::State& state) {
  const auto& files = Files();
  for (auto _ : state) {
    TMapDB db;
    db.LoadData(files.Maps);
    benchmark::DoNotOptimize(db.Count());
  }
}
BENCHMARK(BM_LoadMapDB200x256x256)->Unit(benchmark::kMillisecond);

void BM_CanMove(benchmark::State& state) {
  TMapData map;
  map.SetSize(256, 256);
  map.SetCell(10, 10, true);
  int x = 0;
  for (auto _ : state) {
    // x & 255 is the column and (x >> 8) & 255 the row, so the probe walks every cell in turn; for
    // example, x = 258 probes (2, 1).
    benchmark::DoNotOptimize(map.CanMove(x & 255, (x >> 8) & 255));
    ++x;
  }
}
BENCHMARK(BM_CanMove);

}  // namespace

BENCHMARK_MAIN();
