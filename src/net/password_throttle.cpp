/*
 * Keeps per-address failure counts, which MayTry reads and Failed updates; an entry quiet for
 * kForgetAfter is dropped the next time it is touched. Failed works out the next allowed time. For
 * example, with two free failures and a first delay of 1 s, the fifth failure in a row waits 4 s,
 * capped at the longest delay.
 */
#include "net/password_throttle.h"

#include <algorithm>
#include <cstdint>

bool TPasswordThrottle::MayTry(const std::string& address, TClock::time_point now) {
  auto it = FPeers.find(address);
  if (it == FPeers.end()) return true;
  if (now - it->second.LastFailure >= kForgetAfter) {
    FPeers.erase(it);
    return true;
  }
  return now >= it->second.NextTry;
}

void TPasswordThrottle::Failed(const std::string& address, TClock::time_point now) {
  if (!FPeers.contains(address) && FPeers.size() >= kMaxAddresses) Prune(now);
  TPeer& peer = FPeers[address];
  // An entry that outlived kForgetAfter without MayTry looking it up restarts its count here.
  if (peer.Failures > 0 && now - peer.LastFailure >= kForgetAfter) peer.Failures = 0;
  ++peer.Failures;
  peer.LastFailure = now;
  int delayed = peer.Failures - FFreeFailures;
  if (delayed <= 0) {
    peer.NextTry = now;
    return;
  }
  // first, 2 * first, 4 * first ...; the shift stops growing well past any longest delay.
  auto delay = FFirstDelay * (int64_t(1) << std::min(delayed - 1, 20));
  peer.NextTry = now + std::min<TClock::duration>(delay, FLongestDelay);
}

void TPasswordThrottle::Prune(TClock::time_point now) {
  std::erase_if(FPeers, [&](const auto& entry) { return now - entry.second.LastFailure >= kForgetAfter; });
  // Still full (many addresses failing at once): the address that failed longest ago goes.
  while (FPeers.size() >= kMaxAddresses) {
    auto oldest = std::min_element(FPeers.begin(), FPeers.end(), [](const auto& a, const auto& b) {
      return a.second.LastFailure < b.second.LastFailure;
    });
    FPeers.erase(oldest);
  }
}
