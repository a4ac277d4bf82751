/*
 * Loads episode texts from a cell table into a map keyed by (episode ID, key) and answers lookups
 * from it. Each Load starts from an empty map, so Get sees only the last file loaded.
 */
#include "places/episode/episode_texts.h"

#include <charconv>

#include "base/log.h"
#include "data/text_table.h"

void TEpisodeTexts::Load(const std::filesystem::path& fileName) {
  FTexts.clear();
  if (!std::filesystem::exists(fileName)) {
    LogFormat("Error: \"%s\" が見つかりません.", fileName.filename().string());
    return;
  }
  int line = 0;
  LoadTextTable(fileName, [&](const std::vector<std::string>& cells) {
    ++line;
    int32_t id = 0;
    if (cells.size() < 3 ||
        std::from_chars(cells[0].data(), cells[0].data() + cells[0].size(), id).ec != std::errc() ||
        cells[1].empty()) {
      LogTableLineError(line, fileName);
      return true;
    }
    // A later line with the same ID and key overwrites the earlier one, so the count logged below
    // is of distinct pairs, not of lines read.
    FTexts[{id, cells[1]}] = cells[2];
    return true;
  });
  LogFormat("%d のエピソードの台詞をロードしました.", int(FTexts.size()));
}

std::string TEpisodeTexts::Get(int32_t episodeID, const std::string& key) const {
  auto it = FTexts.find({episodeID, key});
  // A stored empty text and a missing pair both come back as an empty string.
  return it == FTexts.end() ? std::string() : it->second;
}
