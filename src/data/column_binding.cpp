/*
 * Turns the text of one table cell into an int, a bool, a floating value or a string for the
 * column bindings. Each conversion writes its target only on success and otherwise returns false.
 */
#include "data/column_binding.h"

#include <charconv>
#include <limits>

#include "base/ascii_text.h"

namespace {

// Optional sign and decimal digits, with blanks allowed around the number.
template <class I>
bool ParseInteger(std::string_view cell, I& value) {
  // "  +42 " gives 42; "12abc", "+-3", a blank cell and values outside the type's range give
  // false.
  cell = TrimAscii(cell);
  if (cell.starts_with('+')) {
    cell.remove_prefix(1);
    if (cell.starts_with('-')) return false;
  }
  if (cell.empty()) return false;
  I parsed{};
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), parsed);
  if (ec != std::errc() || end != cell.data() + cell.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseCell(std::string_view cell, int32_t& value) { return ParseInteger(cell, value); }
bool ParseCell(std::string_view cell, int64_t& value) { return ParseInteger(cell, value); }

bool ParseCell(std::string_view cell, bool& value) {
  std::string_view word = TrimAscii(cell);
  if (SameAsciiNoCase(word, "true")) {
    value = true;
    return true;
  }
  if (SameAsciiNoCase(word, "false")) {
    value = false;
    return true;
  }
  int64_t number;
  // Any other word must be an integer: "2" gives true, "0" false, "yes" fails.
  if (!ParseInteger(word, number)) return false;
  value = number != 0;
  return true;
}

bool ParseCell(std::string_view cell, double& value) {
  cell = TrimAscii(cell);
  if (cell.starts_with('+')) cell.remove_prefix(1);
  if (cell.empty()) return false;
  double parsed;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), parsed);
  if (ec != std::errc() || end != cell.data() + cell.size()) return false;
  value = parsed;
  return true;
}

bool ParseCell(std::string_view cell, float& value) {
  double parsed;
  if (!ParseCell(cell, parsed)) return false;
  // Parsed as a double first; "1e39" is beyond the largest float and is refused.
  if (parsed > std::numeric_limits<float>::max() || parsed < -std::numeric_limits<float>::max()) {
    return false;
  }
  value = float(parsed);
  return true;
}

bool ParseCell(std::string_view cell, std::string& value) {
  // The cell is stored as it is, blanks included.
  value = cell;
  return true;
}
