/*
 * Rations error lines by connection and by one-second window under its mutex; a new window first
 * reports the previous window's dropped count.
 */
#include "net/error_line_budget.h"

#include <fmt/format.h>

TErrorLineBudget::TErrorLineBudget(TClock clock)
    : FClock(clock ? std::move(clock) : TClock([] { return std::chrono::steady_clock::now(); })) {}

std::vector<std::string> TErrorLineBudget::Take(int& connectionLines, std::string_view line,
                                                std::string_view connectionNotice) {
  std::vector<std::string> lines;
  // Once the notice is spent, further errors skip the lock and are not counted as left out.
  if (connectionLines > kMaxLinesPerConnection) return lines;
  std::lock_guard lock(FLock);
  auto now = FClock();
  if (now - FSecond >= std::chrono::seconds(1)) {
    if (FLeftOut > 0) lines.push_back(fmt::format("Exceptions in {} more messages were not logged.", FLeftOut));
    FSecond = now;
    FLines = 0;
    FLeftOut = 0;
  }
  if (FLines >= kMaxLinesPerSecond) {
    ++FLeftOut;
    return lines;
  }
  ++FLines;
  // Count 32 yields the notice.
  lines.emplace_back(connectionLines++ == kMaxLinesPerConnection ? connectionNotice : line);
  return lines;
}
