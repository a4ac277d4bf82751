// A server root laid out once per fuzz process from the sample world (tools/prepare_root.sh), in
// a temporary folder in memory that the harness may change and restore. Laying it out turns the
// log off: hostile input would otherwise log a line per refusal.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "data/game_data.h"
#include "data/load_database.h"
#include "support/temp_dir.h"

// Temporary folders (roots, stores) go to memory: a harness writes files for every input, and
// on a disk their syncs would cost more than the code under test. They share one folder of the
// process, removed at its exit (the harnesses keep their worlds to the end).
inline void FuzzInMemory() {
  static std::string folder = "/dev/shm/morvane-fuzz-XXXXXX";
  static const bool set = [] {
    std::error_code ec;
    if (!std::filesystem::is_directory("/dev/shm", ec) || !mkdtemp(folder.data())) return false;
    setenv("TMPDIR", folder.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)set;
}

inline const std::filesystem::path& FuzzRoot() {
  static TTempDir* root = [] {
    SuppressLog();
    FuzzInMemory();
    auto* dir = new TTempDir();
    std::string prepare = std::string(SOURCE_DIR) + "/tools/prepare_root.sh '" + TOOLS_BIN_DIR + "' '" +
                          dir->Path().string() + "' >/dev/null";
    if (std::system(prepare.c_str()) != 0) std::abort();
    return dir;
  }();
  return root->Path();
}

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The loading steps of these files (relative to the root), in the sequence's order, on new data:
// a file is read as it is now in the root, the tables of the other steps stay empty.
inline void LoadSteps(const std::filesystem::path& root, const std::vector<std::string_view>& files) {
  TGameData data;
  for (const TDatabaseStep& step : DatabaseSteps())
    if (std::find(files.begin(), files.end(), step.File) != files.end()) step.Run(data, root, {});
}
