// The start-up loading sequence over the sample world with one of its files replaced by the
// input: every db/ table, the product list, the special-phone file and the map database. The
// first byte picks the file. Loading may refuse the file (an exception ends start-up with a
// line); it must never crash, leak or misbehave.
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
};

std::vector<TFile>& Files() {
  static std::vector<TFile> files = [] {
    std::vector<TFile> list;
    const auto& root = FuzzRoot();
    for (const char* folder : {"db", "score"})
      for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        if (entry.is_regular_file()) list.push_back({entry.path(), ReadWhole(entry.path())});
    std::sort(list.begin(), list.end(), [](const TFile& a, const TFile& b) { return a.Path < b.Path; });
    return list;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFile& file = Files()[data[0] % Files().size()];
  WriteWhole(file.Path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    TGameData game;
    LoadDatabase(game, FuzzRoot());
  } catch (const std::exception&) {
  }
  WriteWhole(file.Path, file.Original);
  return 0;
}
