/*
 * Fills a fixed array of 300 level entries from a table in data-line order, and answers entries by
 * level.
 */
#include "data/status_table.h"

#include <stdexcept>

#include "data/column_binding.h"
#include "data/text_table.h"

void TStatusTable::LoadFromFile(const std::filesystem::path& fileName) {
  // n is the level the next data line fills: the first data line goes to FEntries[0], and the
  // 301st returns false, which stops the read.
  int n = 1;
  LoadTextTable(fileName, [&](const std::vector<std::string>& cells) {
    if (n > kMaxLevel) return false;
    TStatusEntry entry;
    bool ok = cells.size() >= 4 && ParseCell(cells[0], entry.Pow) && ParseCell(cells[1], entry.Speed) &&
              ParseCell(cells[2], entry.Skill) && ParseCell(cells[3], entry.Luck);
    if (!ok) throw std::runtime_error("ステータステーブルの読み込みに失敗.");
    FEntries[size_t(n - 1)] = entry;
    ++n;
    return true;
  });
}

const TStatusEntry& TStatusTable::Level(int level) const {
  if (level < 1 || level > kMaxLevel) throw std::out_of_range("level out of range");
  return FEntries[size_t(level - 1)];
}
