// TFortuneList: the lines the fortune command draws from, read from db/kuji.txt (code page 932,
// one entry a line). Owned by TMorvane; filled at start-up, read-only afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TFortuneList {
 public:
  // The entry used when db/kuji.txt is missing or holds no entry.
  static constexpr const char* kDefaultEntry = "大吉";

  // Reads the file's non-empty lines; with none (or no file) the list is the one default entry.
  void Load(const std::filesystem::path& file);
  const std::vector<std::string>& Entries() const { return FEntries; }

 private:
  std::vector<std::string> FEntries{kDefaultEntry};
};
