// The start-up loading sequence over the sample world with one of its files replaced by the
// input: every db/ table, the product list, the special-phone file and the map database. The
// first byte picks the file. Only the steps that read it run, with the steps whose tables they
// link to (star items, monsters, world fields and maps): the other files are the sample's own,
// and loading them for every input would cost twenty times the step under test. Loading may
// refuse the file (an exception ends start-up with a line); it must never crash, leak or
// misbehave.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "data/load_database.h"
#include "fuzz_root.h"

namespace {

struct TFile {
  std::filesystem::path Path;
  std::string Original;
  std::vector<std::string_view> Steps;  // the files whose loading steps run with this one
};

// Files whose steps read each other's tables.
const std::vector<std::vector<std::string_view>> kLinked = {
    {"db/ByulItemBeType.txt", "db/ByulItemType.txt"},
    {"db/MonsterBasis.txt", "db/HuntMon.txt", "db/EpisodeMonster.txt"},
    {"db/map.db", "db/Field.txt"},
};

std::vector<std::string_view> StepsWith(const std::string& file) {
  for (const auto& linked : kLinked)
    if (std::find(linked.begin(), linked.end(), file) != linked.end()) return linked;
  for (const TDatabaseStep& step : DatabaseSteps())
    if (step.File == file) return {step.File};
  return {};  // a file the sequence does not read
}

std::vector<TFile>& Files() {
  static std::vector<TFile> files = [] {
    std::vector<TFile> list;
    const auto& root = FuzzRoot();
    for (const char* folder : {"db", "score"})
      for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        if (entry.is_regular_file()) list.push_back({entry.path(), ReadWhole(entry.path())});
    std::sort(list.begin(), list.end(), [](const TFile& a, const TFile& b) { return a.Path < b.Path; });
    for (TFile& file : list) file.Steps = StepsWith(file.Path.lexically_relative(root).generic_string());
    return list;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFile& file = Files()[data[0] % Files().size()];
  if (file.Steps.empty()) return 0;
  WriteWhole(file.Path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    LoadSteps(FuzzRoot(), file.Steps);
  } catch (const std::exception&) {
  }
  WriteWhole(file.Path, file.Original);
  return 0;
}
