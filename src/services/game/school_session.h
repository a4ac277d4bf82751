// TSchoolSession: a client's connection to the school world, with its table of message handlers.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"

class TSchoolSession : public TSession {
 public:
  using TSession::TSession;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TSchoolSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;
};
