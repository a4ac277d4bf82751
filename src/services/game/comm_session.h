// TCommSession: a client's connection to the community service, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"

class TCommSession : public TSession {
 public:
  using TSession::TSession;

 protected:
  void Dispatch(uint16_t id) override;
};
