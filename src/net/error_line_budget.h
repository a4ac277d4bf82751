// TErrorLineBudget: which handler-error lines get written. A hostile client could otherwise grow
// the error log by a line per frame, so each connection has its first lines written only, and all
// connections together at most so many lines a second; the lines a full second leaves out are
// counted and the count is written before the first line of a later second. One budget serves
// the whole process (TSession's); tests make their own with a clock they drive.
// Thread-safe: it has its own mutex (tests may run several worlds, each under its own lock).
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TErrorLineBudget {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr int kMaxLinesPerConnection = 32;
  static constexpr int kMaxLinesPerSecond = 50;

  // The steady clock when none is given.
  explicit TErrorLineBudget(TClock clock = {});

  // One error of a connection whose count of lines so far (starting at 0) the caller keeps in
  // `connectionLines`. Returns the lines to write now, in order: the count left out in an earlier
  // second when this is the first line written in a new one, then `line`; in place of the
  // connection's line after its last, `connectionNotice` once; nothing once both are spent or
  // while the second is full (then the line is counted as left out).
  std::vector<std::string> Take(int& connectionLines, std::string_view line, std::string_view connectionNotice);

 private:
  TClock FClock;
  std::mutex FLock;
  std::chrono::steady_clock::time_point FSecond;
  int FLines = 0;
  int FLeftOut = 0;
};
