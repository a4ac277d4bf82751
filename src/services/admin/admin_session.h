// TAdminSession: the admin console's connection, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"
#include "services/service_deps.h"

class TAdminSession : public TSession {
 public:
  TAdminSession(TServerBase& server, ISessionConnection& connection, const TServiceDeps& deps)
      : TSession(server, connection), FDeps(deps) {}

  bool FAuth = false;                    // the console has given the admin password
  bool FEnablePushNotification = false;  // the console wants log pushes

 protected:
  void Dispatch(uint16_t id) override;

 private:
  [[maybe_unused]] const TServiceDeps& FDeps;
};
