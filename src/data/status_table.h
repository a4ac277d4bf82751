// The base statuses of every character level 1..300 (db/StatusTable.txt, data line n is level n).
// Owned by TGameData; filled once at start-up, read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

struct TStatusEntry {
  int32_t Pow = 0;
  int32_t Speed = 0;
  int32_t Skill = 0;
  int32_t Luck = 0;
};

class TStatusTable {
 public:
  static constexpr int kMaxLevel = 300;

  // Reads the file; lines after the 300th are ignored, levels the file does not reach stay 0.
  // A line with a missing or bad cell logs its line error and throws
  // "ステータステーブルの読み込みに失敗."; a missing file throws TDBLoadError.
  void LoadFromFile(const std::filesystem::path& fileName);

  // The entry of a level 1..300; any other level throws std::out_of_range.
  const TStatusEntry& Level(int level) const;

 private:
  std::array<TStatusEntry, kMaxLevel> FEntries{};
};
