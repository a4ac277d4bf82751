/*
 * Builds the login service on its port and tallies each answered authentication as a success or as
 * a failure keyed by its result code.
 */
#include "services/login/login_server.h"

#include "protocol/result_codes.h"

TLoginServer::TLoginServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}

void TLoginServer::CountLogin(uint16_t result, bool throttled) {
  Context().GlobalLock.AssertHeld();
  // A throttled answer counts under "throttled", whatever result code it carried.
  if (throttled) ++FLogins.Failed["throttled"];
  else if (result == kRcSuccess || result == kRcNoChara) ++FLogins.Succeeded;
  else ++FLogins.Failed[std::to_string(result)];
}
