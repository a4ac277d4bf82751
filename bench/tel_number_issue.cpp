// One phone number given out as the server gives it: the counter goes up and the whole
// counters file (10000 lines) is replaced and synced before the number is used, all under the
// global lock. Written in the build folder, on the disk the server's root would be on.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/tel_numbers.h"

namespace {

void BM_IssueTelNumberSaved(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::current_path() / "bench_tel_numbers";
  TTelNumbers numbers;
  uint16_t ending = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(numbers.IssueSaved(ending++ % TTelNumbers::kCount, dir / "TelNumber.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_IssueTelNumberSaved)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
