// TAdminSession: the admin console's connection, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"

class TAdminSession : public TSession {
 public:
  using TSession::TSession;

  bool FAuth = false;                    // the console has given the admin password
  bool FEnablePushNotification = false;  // the console wants log pushes

 protected:
  void Dispatch(uint16_t id) override;
};
