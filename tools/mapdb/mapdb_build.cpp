// mapdb_build: writes a db/map.db from readable map sources.
//   mapdb_build OUTPUT.db SOURCE_DIR
//     every SOURCE_DIR/*.txt, sorted by name, is one map named after the file (without ".txt").
//     Lines beginning with ';' are comments; every other line is one row (y = 0, 1, ...) of cells
//     (x = 0, 1, ...): '.' walkable, '#' blocked. The width is the longest row; shorter rows are
//     padded with blocked cells.
//   mapdb_build OUTPUT.db --generate N W H PREFIX
//     N synthetic W x H maps named PREFIX000, PREFIX001, ... (for start-up measurements).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/map_db.h"
#include "data/text_table.h"

namespace fs = std::filesystem;

namespace {

class TSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TMapData ReadSource(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TSourceError(file.string() + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string_view> rows;
  size_t width = 0;
  auto lines = SplitTableLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with(';')) continue;
    size_t bad = line.find_first_not_of(".#");
    if (bad != std::string_view::npos) {
      throw TSourceError(file.string() + ":" + std::to_string(i + 1) + ": unexpected character '" +
                         std::string(1, line[bad]) + "' (only '.' and '#' are cells)");
    }
    rows.push_back(line);
    width = std::max(width, line.size());
  }
  if (width > size_t(TMapData::kMaxSide) || rows.size() > size_t(TMapData::kMaxSide)) {
    throw TSourceError(file.string() + ": map larger than " + std::to_string(TMapData::kMaxSide) +
                       " cells on a side");
  }
  TMapData map;
  map.SetSize(int32_t(width), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '.') map.SetCell(int32_t(x), int32_t(y), true);
    }
  }
  return map;
}

// Open ground with short walls every 16 cells, so the maps compress like real ones.
TMapData GenerateMap(int32_t width, int32_t height) {
  TMapData map;
  map.SetSize(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bool wall = x % 16 == 8 && y % 16 >= 4 && y % 16 < 12;
      map.SetCell(x, y, !wall);
    }
  }
  return map;
}

int32_t Number(const char* text, const char* what) {
  int32_t v = 0;
  std::string_view s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) {
    throw TSourceError(std::string("bad ") + what + ": " + text);
  }
  return v;
}

void WriteFile(const fs::path& output, const std::string& bytes) {
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw TSourceError(output.string() + ": cannot be written");
}

int Usage() {
  std::fprintf(stderr,
               "usage: mapdb_build OUTPUT.db SOURCE_DIR\n"
               "       mapdb_build OUTPUT.db --generate N W H PREFIX\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    TMapDBWriter writer;
    int count = 0;
    if (argc == 3) {
      fs::path dir = argv[2];
      if (!fs::is_directory(dir)) throw TSourceError(dir.string() + ": not a folder");
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end(),
                [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
      for (const fs::path& file : files) {
        writer.Add(file.stem().string(), ReadSource(file));
        ++count;
      }
    } else if (argc == 7 && std::string_view(argv[2]) == "--generate") {
      int32_t n = Number(argv[3], "count");
      int32_t w = Number(argv[4], "width");
      int32_t h = Number(argv[5], "height");
      if (w > TMapData::kMaxSide || h > TMapData::kMaxSide) throw TSourceError("map too large");
      TMapData map = GenerateMap(w, h);
      for (int32_t i = 0; i < n; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d", i);
        writer.Add(std::string(argv[6]) + suffix, map);
        ++count;
      }
    } else {
      return Usage();
    }
    WriteFile(argv[1], writer.File());
    std::printf("%d maps written to %s\n", count, argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapdb_build: %s\n", e.what());
    return 1;
  }
}
