// TPasswordThrottle: the slow-down of wrong passwords per peer address, kept by a service (the
// admin service for its administration password, the login service for account passwords).
// After the first `free` wrong passwords in a row, the n-th further one makes the address's
// attempts within min(first * 2^(n-1), longest) refused without being compared. A right
// password clears the count; so does a quiet quarter of an hour. Used under the global lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

class TPasswordThrottle {
 public:
  using TClock = std::chrono::steady_clock;
  static constexpr auto kForgetAfter = std::chrono::minutes(15);
  // The table holds at most this many addresses; the oldest failures go first.
  static constexpr size_t kMaxAddresses = 4096;

  explicit TPasswordThrottle(int freeFailures = 0, TClock::duration firstDelay = std::chrono::seconds(1),
                             TClock::duration longestDelay = std::chrono::seconds(64))
      : FFreeFailures(freeFailures), FFirstDelay(firstDelay), FLongestDelay(longestDelay) {}

  // Whether an attempt from this address may be compared now.
  bool MayTry(const std::string& address, TClock::time_point now = TClock::now());
  void Failed(const std::string& address, TClock::time_point now = TClock::now());
  void Succeeded(const std::string& address) { FPeers.erase(address); }

 private:
  struct TPeer {
    int Failures = 0;
    TClock::time_point LastFailure;
    TClock::time_point NextTry;
  };
  void Prune(TClock::time_point now);

  int FFreeFailures;
  TClock::duration FFirstDelay;
  TClock::duration FLongestDelay;
  std::unordered_map<std::string, TPeer> FPeers;
};
