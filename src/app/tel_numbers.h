// TTelNumbers: the phone-number counters, one unsigned 16-bit counter for each four-digit ending
// 0..9999, persisted as save/TelNumber.txt (10000 decimal lines).
// Owned by TMorvane; Issue runs under the global lock, Load/Save at start-up and shutdown.
// The server issues through IssueSaved, so a number once given survives a crash.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

class TTelNumbers {
 public:
  static constexpr int kCount = 10000;

  // ending + counter[ending] * 10000, then the counter goes up by one (wrapping at 65536).
  // An ending above 9999 throws std::runtime_error("不正な電話番号です").
  uint32_t Issue(uint16_t ending);
  // Issue, then the whole file is replaced at once before the number is given out. When the file
  // cannot be written the counter is put back and the error is thrown: no number is given.
  uint32_t IssueSaved(uint16_t ending, const std::filesystem::path& file);

  // Reads at most the first 10000 lines; a line that is not a number reads as 0, missing lines
  // leave their counters as they are. A missing file changes nothing.
  void Load(const std::filesystem::path& file);
  // Writes all 10000 lines, creating the folder when missing.
  void Save(const std::filesystem::path& file) const;

 private:
  std::array<uint16_t, kCount> FCounters{};
};
