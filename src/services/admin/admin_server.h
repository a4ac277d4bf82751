// TAdminServer: the admin service: the admin console's connections (account lists and edits, announcements).
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/admin/admin_session.h"

class TAdminServer : public TServerOf<TAdminSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "Admin";
  TAdminServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);
};
