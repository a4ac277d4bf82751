// TEpisodeTexts: what the episodes' NPCs say, their answers, objectives and notices, read from
// db/EpisodeText.txt (episode ID, key, text) so an operator can change the wording without a
// rebuild. Loaded at start-up; read under the global lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

class TEpisodeTexts {
 public:
  // Replaces the texts with the file's; a missing file logs one line and leaves none. A line
  // with too few cells or a bad episode ID is logged and skipped.
  void Load(const std::filesystem::path& fileName);
  // Empty when there is no such text.
  std::string Get(int32_t episodeID, const std::string& key) const;
  void Set(int32_t episodeID, const std::string& key, std::string text) {
    FTexts[{episodeID, key}] = std::move(text);
  }
  size_t Count() const { return FTexts.size(); }

 private:
  std::map<std::pair<int32_t, std::string>, std::string> FTexts;
};
