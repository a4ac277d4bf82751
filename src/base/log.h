// The server's six output functions: time-stamped console lines (UTF-8 on standard output),
// error lines (standard error, and appended to "error.log" in the working directory in code
// page 932 with CR LF), and the fatal stop (exit code 1, nothing saved).
// Usable from any thread: normal lines, error lines and the fatal path each have their own lock.
// Formats take printf-style placeholders (%s, %d, %.6d, %p ...), checked by fmt at run time.
#pragma once

#include <fmt/printf.h>

#include <string>
#include <string_view>

// "[yy/mm/dd hh:nn:ss] " for the current local time.
std::string LogTimeStamp();

void LogLine(std::string_view text, bool lineEnd = true);
// Drops every later console and error line (not the fatal stop): for the fuzz harnesses, which
// feed hostile input by the million and would otherwise log each refusal.
void SuppressLog();
// True once SuppressLog ran: a caller that builds a costly line checks first.
bool LogSuppressed();
void LogError(std::string_view text);
[[noreturn]] void Fatal(std::string_view text);

template <typename... Args>
void LogFormat(std::string_view format, const Args&... args) {
  if (LogSuppressed()) return;
  LogLine(fmt::sprintf(format, args...));
}

template <typename... Args>
void LogErrorFormat(std::string_view format, const Args&... args) {
  if (LogSuppressed()) return;
  LogError(fmt::sprintf(format, args...));
}

template <typename... Args>
[[noreturn]] void FatalFormat(std::string_view format, const Args&... args) {
  Fatal(fmt::sprintf(format, args...));
}
