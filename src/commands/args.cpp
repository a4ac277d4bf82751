/*
 * Splits a chat command line into a lower-cased command word and raw items, then converts items on
 * demand. Every accessor checks the index first, so a missing item gives the fallback, an empty
 * text or false rather than an exception. Numbers count only when the whole item is consumed.
 */
#include "commands/args.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "base/ascii_text.h"

namespace {
// GetItem returns a reference, so an out-of-range index needs a text that lives for the whole
// program.
const std::string kEmpty;

// A whole number in decimal with an optional sign, nothing else around it.
bool ParseInt64(const std::string& text, int64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts '-' but not '+', so a leading '+' is skipped by hand. A lone "+" leaves an
  // empty range and fails the first != last test.
  if (first != last && *first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && p == last && first != last;
}
}  // namespace

void TArgs::SetCommandLine(std::string_view line) {
  FName.clear();
  FItems.clear();
  size_t start = 0;
  bool first = true;
  while (true) {
    // Example: "Spawn 36  5" gives the name "spawn" and the items "36", "" and "5". An empty line
    // gives an empty name and no items.
    size_t blank = line.find(' ', start);
    std::string_view part = line.substr(start, blank == std::string_view::npos ? line.npos : blank - start);
    if (first) {
      FName = LowerAscii(part);
      first = false;
    } else {
      FItems.emplace_back(part);
    }
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
}

const std::string& TArgs::GetItem(int index) const { return InRange(index) ? FItems[index] : kEmpty; }

bool TArgs::TryToInt(int index, int32_t& value) const {
  int64_t v = 0;
  if (!InRange(index) || !ParseInt64(FItems[index], v) || v < INT32_MIN || v > INT32_MAX) return false;
  value = int32_t(v);
  return true;
}

bool TArgs::TryToWord(int index, uint16_t& value) const {
  int32_t v = 0;
  if (!TryToInt(index, v)) return false;
  // Only the low 16 bits are kept, so -1 becomes 65535 and 70000 becomes 4464.
  value = uint16_t(v & 0xFFFF);
  return true;
}

int32_t TArgs::ToIntDef(int index, int32_t def) const {
  int32_t v = 0;
  return TryToInt(index, v) ? v : def;
}

bool TArgs::TryToFloat(int index, float& value) const {
  // An empty item is refused here because strtof would stop at once, leaving end equal to the
  // text's end and passing the check below.
  if (!InRange(index) || FItems[index].empty()) return false;
  const std::string& text = FItems[index];
  // strtof follows the process's locale for the decimal separator.
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // strtof skips leading white space by itself, so a white-space first character is refused
  // separately. Trailing text fails the end test.
  if (end != text.c_str() + text.size() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  value = v;
  return true;
}

float TArgs::ToFloatDef(int index, float def) const {
  float v = 0;
  return TryToFloat(index, v) ? v : def;
}

std::string TArgs::ToStrDef(int index, const std::string& def) const {
  return InRange(index) ? FItems[index] : def;
}
