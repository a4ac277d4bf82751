#include "data/column_binding.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Optional sign and decimal digits, with blanks allowed around the number.
template <class I>
bool ParseInteger(std::string_view cell, I& value) {
  cell = TrimBlanks(cell);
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

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool ParseCell(std::string_view cell, int32_t& value) { return ParseInteger(cell, value); }
bool ParseCell(std::string_view cell, int64_t& value) { return ParseInteger(cell, value); }

bool ParseCell(std::string_view cell, bool& value) {
  std::string_view word = TrimBlanks(cell);
  if (SameTextNoCase(word, "true")) {
    value = true;
    return true;
  }
  if (SameTextNoCase(word, "false")) {
    value = false;
    return true;
  }
  int64_t number;
  if (!ParseInteger(word, number)) return false;
  value = number != 0;
  return true;
}

bool ParseCell(std::string_view cell, double& value) {
  cell = TrimBlanks(cell);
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
  if (parsed > std::numeric_limits<float>::max() || parsed < -std::numeric_limits<float>::max()) {
    return false;
  }
  value = float(parsed);
  return true;
}

bool ParseCell(std::string_view cell, std::string& value) {
  value = cell;
  return true;
}
