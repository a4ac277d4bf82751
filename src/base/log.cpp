#include "base/log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "base/code_page.h"

namespace {

std::mutex gLineLock;
std::mutex gErrorLock;
std::mutex gFatalLock;

constexpr const char* kErrorFileName = "error.log";
std::atomic<bool> gSuppressed{false};

// Writes one error line to standard error and appends it to the error file.
// The caller holds whichever lock guards this path.
void WriteErrorLine(std::string_view text) {
  std::string line = LogTimeStamp();
  line += text;
  std::fprintf(stderr, "%s\n", line.c_str());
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
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "[%y/%m/%d %H:%M:%S] ", &local);
  return buf;
}

void SuppressLog() { gSuppressed = true; }

void LogLine(std::string_view text, bool lineEnd) {
  if (gSuppressed) return;
  std::lock_guard lock(gLineLock);
  std::string line = LogTimeStamp();
  line += text;
  if (lineEnd) line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void LogError(std::string_view text) {
  if (gSuppressed) return;
  std::lock_guard lock(gErrorLock);
  WriteErrorLine(text);
}

void Fatal(std::string_view text) {
  gFatalLock.lock();  // held until the process ends, so a second failing thread cannot interleave
  WriteErrorLine(text);
  std::fflush(stdout);
  _exit(1);
}
