// TAdminServer: the admin service: the admin console's connections (account lists and edits, announcements).
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"

class TAdminServer : public TServerBase {
 public:
  static constexpr const char* kName = "Admin";
  TAdminServer(uint16_t port, TNetContext& context);

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(TConnection& connection) override;
};
