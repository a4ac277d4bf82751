// TLoginSession: a client's connection to the login service, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"

class TLoginSession : public TSession {
 public:
  using TSession::TSession;

 protected:
  void Dispatch(uint16_t id) override;
};
