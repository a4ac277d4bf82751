/*
 * Fills a number-to-name map from a table, one entry per data line.
 */
#include "data/sound_list.h"

#include <stdexcept>

#include "data/column_binding.h"
#include "data/text_table.h"

void TSoundList::LoadFromFile(const std::filesystem::path& fileName) {
  LoadTextTable(fileName, [&](const std::vector<std::string>& cells) {
    int32_t number = 0;
    // An empty line reaches here with no cells and throws like a bad number; LoadTextTable logs
    // the line before the exception leaves.
    if (cells.empty() || !ParseCell(cells[0], number)) {
      throw std::runtime_error("'" + (cells.empty() ? std::string() : cells[0]) + "' is not a valid integer value");
    }
    if (cells.size() < 2) throw std::runtime_error("List index out of bounds (1)");
    if (!FNames.emplace(number, cells[1]).second) throw std::runtime_error("Duplicates not allowed");
    return true;
  });
}
