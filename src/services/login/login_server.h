// TLoginServer: the login service: the client's first stop (authentication, characters, world list).
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "net/password_throttle.h"
#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/login/login_session.h"

// How the authentications have ended since start: succeeded (with or without a character), or
// failed by the answer's result code ("throttled" for an address answered unchecked).
struct TLoginFigures {
  uint64_t Succeeded = 0;
  std::map<std::string, uint64_t> Failed;
};

class TLoginServer : public TServerOf<TLoginSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "Login";
  // Wrong account passwords per address: a player who mistypes a few times never waits, a
  // guesser from one address soon waits up to half a minute per attempt. Several players behind
  // one address (a shared router) share the count; a right password clears it.
  static constexpr int kFreeWrongPasswords = 3;
  static constexpr auto kFirstDelay = std::chrono::seconds(1);
  static constexpr auto kLongestDelay = std::chrono::seconds(30);

  TLoginServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);

  // Used under the global lock.
  TPasswordThrottle& Throttle() { return FThrottle; }
  // One authentication answered: its result code, or throttled. Under the global lock.
  void CountLogin(uint16_t result, bool throttled = false);
  const TLoginFigures& Logins() const { return FLogins; }

 private:
  TLoginFigures FLogins;
  TPasswordThrottle FThrottle{kFreeWrongPasswords, kFirstDelay, kLongestDelay};
};
