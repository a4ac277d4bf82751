// TCommServer: the community service, beside the world services.
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/game/comm_session.h"

class TCommServer : public TServerOf<TCommSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "Comm";
  TCommServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);
};
