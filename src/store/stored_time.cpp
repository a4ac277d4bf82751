/*
 * Converts time points to and from the text form of stored documents. FormatStoredTime always
 * writes the UTC ISO form. ParseStoredTime accepts that form as well as the older local form,
 * whose date parts may be split by '/' or '-'. Two helpers move a shared cursor forward through
 * the text, and any step that does not match makes the parse answer nullopt at once.
 */
#include "store/stored_time.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace {

// Reads 1 to maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& value) {
  // Reading stops after maxDigits even when more digits follow. For example, reading "20245" with
  // maxDigits 4 gives 2024 and leaves pos at 4.
  size_t start = pos;
  value = 0;
  while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) &&
         std::isdigit(static_cast<unsigned char>(text[pos])))
    value = value * 10 + (text[pos++] - '0');
  // False when the text has no digit at pos; value is then left at 0.
  return pos > start;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string FormatStoredTime(TStoredTime time) {
  using namespace std::chrono;
  auto secondsSinceEpoch = floor<seconds>(time);
  // floor, unlike a cast, rounds toward the past. One second before the epoch therefore gives
  // 1969-12-31 and 23:59:59, not a negative clock.
  auto day = floor<days>(secondsSinceEpoch);
  year_month_day date{day};
  hh_mm_ss clock{secondsSinceEpoch - day};
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::optional<TStoredTime> ParseStoredTime(std::string_view text) {
  using namespace std::chrono;
  size_t pos = 0;
  int y, m, d;
  // Only a four-digit year passes: "999-01-01" reads 999 with pos 3 and fails.
  if (!ReadNumber(text, pos, 4, y) || pos != 4) return std::nullopt;
  if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
  // The year's separator is required again after the month, so "2024-05/06" fails.
  char separator = text[pos++];
  if (!ReadNumber(text, pos, 2, m) || !Expect(text, pos, separator) || !ReadNumber(text, pos, 2, d))
    return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Rejects impossible dates such as month 13 or 2023-02-29.
  if (!date.ok()) return std::nullopt;
  int h = 0, n = 0, s = 0;
  bool utc = false;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    ++pos;
    if (!ReadNumber(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, n))
      return std::nullopt;
    // Seconds are optional: "2024/05/06 12:30" parses with s = 0.
    if (pos < text.size() && text[pos] == ':' && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, s)))
      return std::nullopt;
    utc = pos < text.size() && text[pos] == 'Z';
    if (utc) ++pos;
    // Two digits allow values up to 99, so the ranges are checked here; any character left over
    // after the time also fails.
    if (pos != text.size() || h > 23 || n > 59 || s > 59) return std::nullopt;
  }
  // The ISO form is UTC; the old dashed form never had a zone, so only 'Z' marks UTC.
  if (utc) return sys_days{date} + hours{h} + minutes{n} + seconds{s};
  if (date == year{1899} / December / 30 && h == 0 && n == 0 && s == 0) return TStoredTime{};
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = m - 1;
  local.tm_mday = d;
  local.tm_hour = h;
  local.tm_min = n;
  local.tm_sec = s;
  // -1 lets mktime decide from the local zone's rules whether summer time applies.
  local.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&local));
}
