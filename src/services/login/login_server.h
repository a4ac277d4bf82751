// TLoginServer: the login service: the client's first stop (authentication, characters, world list).
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/login/login_session.h"

class TLoginServer : public TServerOf<TLoginSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "Login";
  TLoginServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);
};
