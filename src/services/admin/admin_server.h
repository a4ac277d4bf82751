// TAdminServer: the admin service: the admin console's connections (account lists and edits, announcements).
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/admin/admin_session.h"

class TAdminServer : public TServerOf<TAdminSession> {
 public:
  static constexpr const char* kName = "Admin";
  TAdminServer(uint16_t port, TNetContext& context);
};
