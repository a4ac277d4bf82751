// A server root laid out once per fuzz process from the sample world (tools/prepare_root.sh), in
// a temporary folder that the harness may change and restore. Laying it out turns the log off:
// hostile input would otherwise log a line per refusal.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/log.h"
#include "support/temp_dir.h"

inline const std::filesystem::path& FuzzRoot() {
  static TTempDir* root = [] {
    SuppressLog();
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
