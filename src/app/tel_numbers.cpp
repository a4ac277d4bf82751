/*
 * Issues phone numbers from per-ending counters. Issue combines the ending with its counter and
 * advances the counter. IssueSaved also writes the whole table and undoes the step if writing
 * fails. Load and Save keep the counters as one decimal line per ending.
 */
#include "app/tel_numbers.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "base/text_file.h"

uint32_t TTelNumbers::Issue(uint16_t ending) {
  if (ending >= kCount) throw std::runtime_error("不正な電話番号です");
  // Ending 42 with counter 3 gives 42 + 3 * 10000 = 30042; counter 65535 steps to 0 because it is
  // 16-bit.
  uint32_t number = ending + uint32_t(FCounters[ending]) * kCount;
  ++FCounters[ending];
  return number;
}

uint32_t TTelNumbers::IssueSaved(uint16_t ending, const std::filesystem::path& file) {
  uint32_t number = Issue(ending);
  try {
    Save(file);
  } catch (...) {
    // Undone so the next Issue for this ending hands out the same number again.
    --FCounters[ending];
    throw;
  }
  return number;
}

void TTelNumbers::Load(const std::filesystem::path& file) {
  auto lines = ReadTextLines(file);
  if (!lines) return;
  size_t n = std::min(lines->size(), size_t(kCount));
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = (*lines)[i];
    int64_t v = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
    bool number = ec == std::errc() && p == line.data() + line.size();
    // The conversion is modular: "70000" reads as 4464 and "-1" as 65535.
    FCounters[i] = number ? uint16_t(v) : 0;
  }
}

void TTelNumbers::Save(const std::filesystem::path& file) const {
  std::string out;
  out.reserve(kCount * 4);
  for (uint16_t c : FCounters) {
    out += std::to_string(c);
    out += "\r\n";
  }
  WriteFileAtomic(file, out);
}
