#include "commands/command_list.h"

#include <charconv>

#include "host/text_file.h"

namespace {

constexpr uint8_t kPlayer = 0;
constexpr uint8_t kGameMaster = 2;

// The commands in registration order with their default levels.
const std::vector<std::pair<const char*, uint8_t>>& DefaultLevels() {
  static const std::vector<std::pair<const char*, uint8_t>> table = {
      {"list", kPlayer},       {"version", kPlayer}, {"where", kPlayer},     {"player", kPlayer},
      {"kuji", kPlayer},       {"speed", kPlayer},   {"time", kGameMaster},  {"tag", kPlayer},
      {"bgm", kPlayer},        {"se", kPlayer},      {"nick", kPlayer},      {"beitem", kPlayer},
      {"coitem", kPlayer},     {"enitem", kPlayer},  {"taff", kPlayer},      {"goto", kPlayer},
      {"call", kPlayer},       {"chase", kPlayer},   {"save", kPlayer},      {"return", kPlayer},
      {"memo", kPlayer},       {"a", kPlayer},       {"an", kPlayer},        {"wis", kPlayer},
      {"shout", kPlayer},      {"charge", kPlayer},  {"spawn", kPlayer},     {"reload", kGameMaster},
      {"kick", kGameMaster},   {"allow", kGameMaster}, {"deny", kGameMaster}, {"getvar", kGameMaster},
      {"setvar", kGameMaster}, {"delvar", kGameMaster}, {"debug", kGameMaster},
  };
  return table;
}

}  // namespace

TCommandList::TCommandList() {
  for (const auto& [name, level] : DefaultLevels()) FEntries.push_back({name, level});
}

int TCommandList::Level(std::string_view name) const {
  for (const TEntry& e : FEntries)
    if (e.Name == name) return e.Level;
  return -1;
}

void TCommandList::LoadFromFile(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) SaveToFile(file);
  if (auto lines = ReadTextLines(file)) {
    for (const std::string& line : *lines) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string_view name(line.data(), eq);
      std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
      int level = -1;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), level);
      if (ec != std::errc() || p != value.data() + value.size() || level < 0 || level > kMaxLevel) continue;
      for (TEntry& e : FEntries)
        if (e.Name == name) e.Level = uint8_t(level);
    }
  }
  SaveToFile(file);
}

void TCommandList::SaveToFile(const std::filesystem::path& file) const {
  std::string out;
  for (const TEntry& e : FEntries) out += e.Name + "=" + std::to_string(e.Level) + "\r\n";
  WriteFileAtomic(file, out);
}
