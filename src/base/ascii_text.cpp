/*
 * Folds ASCII case and trims ASCII characters, leaving every other byte untouched; LowerChar maps
 * only A to Z. Comparisons fold both sides byte by byte.
 */
#include "base/ascii_text.h"

#include <algorithm>

namespace {

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameChar(char a, char b) { return LowerChar(a) == LowerChar(b); }

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string lower(text.size(), '\0');
  std::transform(text.begin(), text.end(), lower.begin(), LowerChar);
  return lower;
}

bool SameAsciiNoCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal makes texts of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameChar);
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimAscii(std::string_view text, std::string_view chars) {
  size_t first = text.find_first_not_of(chars);
  // A text made only of trimmed characters, or an empty one, gives an empty view; "  ab \t" gives
  // "ab".
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}
