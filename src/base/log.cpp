#include "base/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "base/code_page.h"
#include "base/time_text.h"

namespace {

std::mutex gLineLock;
std::mutex gErrorLock;
std::mutex gFatalLock;

constexpr const char* kErrorFileName = "error.log";
std::atomic<bool> gSuppressed{false};

// Whether the stream is the journal's: the service manager names it in JOURNAL_STREAM as
// "device:inode".
bool IsJournalStream(int fd) {
  const char* named = std::getenv("JOURNAL_STREAM");
  struct stat st{};
  if (named == nullptr || fstat(fd, &st) != 0) return false;
  const char* end = named + std::strlen(named);
  uint64_t device = 0, inode = 0;
  auto [colon, error] = std::from_chars(named, end, device);
  if (error != std::errc() || colon == end || *colon != ':') return false;
  auto [stop, error2] = std::from_chars(colon + 1, end, inode);
  return error2 == std::errc() && stop == end && device == uint64_t(st.st_dev) && inode == uint64_t(st.st_ino);
}

// The syslog severity a line opens with on a journal stream, so that the journal files it under
// its level (console lines info, error lines error, the fatal one critical); nothing on a
// terminal or a file. Asked per line: a log line is rare beside the stat it costs.
enum class TSeverity { Critical = 2, Error = 3, Info = 6 };
std::string SeverityPrefix(int fd, TSeverity severity) {
  if (!IsJournalStream(fd)) return {};
  return "<" + std::to_string(int(severity)) + ">";
}

// Writes one error line to standard error and appends it to the error file.
// The caller holds whichever lock guards this path.
void WriteErrorLine(std::string_view text, TSeverity severity) {
  std::string line = LogTimeStamp();
  line += text;
  std::fprintf(stderr, "%s%s\n", SeverityPrefix(STDERR_FILENO, severity).c_str(), line.c_str());
  std::fflush(stderr);
  // Opening with "ab" creates the file when it does not exist; a file that cannot be opened
  // (read-only directory) leaves only the console line.
  if (std::FILE* f = std::fopen(kErrorFileName, "ab")) {
    std::string encoded = Utf8ToCp932(line);
    encoded += "\r\n";
    std::fwrite(encoded.data(), 1, encoded.size(), f);
    std::fclose(f);
  }
}

}  // namespace

std::string LogTimeStamp() {
  return FormatTime(std::chrono::system_clock::now(), "[%y/%m/%d %H:%M:%S] ", TTimeZone::Local);
}

void SuppressLog() { gSuppressed = true; }

bool LogSuppressed() { return gSuppressed.load(std::memory_order_relaxed); }

void LogLine(std::string_view text, bool lineEnd) {
  if (gSuppressed) return;
  std::lock_guard lock(gLineLock);
  std::string line = SeverityPrefix(STDOUT_FILENO, TSeverity::Info) + LogTimeStamp();
  line += text;
  if (lineEnd) line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void LogError(std::string_view text) {
  if (gSuppressed) return;
  std::lock_guard lock(gErrorLock);
  WriteErrorLine(text, TSeverity::Error);
}

void Fatal(std::string_view text) {
  gFatalLock.lock();  // held until the process ends, so a second failing thread cannot interleave
  WriteErrorLine(text, TSeverity::Critical);
  std::fflush(stdout);
  _exit(1);
}
