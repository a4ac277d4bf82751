#include "services/admin/admin_server.h"

#include <algorithm>

TAdminServer::TAdminServer(uint16_t port, TNetContext& context, TAdminServices services)
    : TServerOf(kName, port, context, std::move(services)) {}

bool TAdminPasswordThrottle::MayTry(const std::string& address, TClock::time_point now) {
  auto it = FPeers.find(address);
  if (it == FPeers.end()) return true;
  if (now - it->second.LastFailure >= kForgetAfter) {
    FPeers.erase(it);
    return true;
  }
  return now >= it->second.NextTry;
}

void TAdminPasswordThrottle::Failed(const std::string& address, TClock::time_point now) {
  if (!FPeers.contains(address) && FPeers.size() >= kMaxAddresses) Prune(now);
  TPeer& peer = FPeers[address];
  if (peer.Failures > 0 && now - peer.LastFailure >= kForgetAfter) peer.Failures = 0;
  ++peer.Failures;
  peer.LastFailure = now;
  // 1, 2, 4 ... seconds; the shift stops growing once the longest delay is reached.
  auto delay = kFirstDelay * (int64_t(1) << std::min(peer.Failures - 1, 6));
  peer.NextTry = now + std::min<TClock::duration>(delay, kLongestDelay);
}

void TAdminPasswordThrottle::Prune(TClock::time_point now) {
  std::erase_if(FPeers, [&](const auto& entry) { return now - entry.second.LastFailure >= kForgetAfter; });
  // Still full (many addresses failing at once): the address that failed longest ago goes.
  while (FPeers.size() >= kMaxAddresses) {
    auto oldest = std::min_element(FPeers.begin(), FPeers.end(), [](const auto& a, const auto& b) {
      return a.second.LastFailure < b.second.LastFailure;
    });
    FPeers.erase(oldest);
  }
}
