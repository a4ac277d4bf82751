// TLoginSession: a client's connection to the login service and its message handlers: version
// check, authentication and registration, character creation and deletion, the world and school
// lists, throwing out an older session, and the hand-over to the school service.
// Owned by its connection; every handler runs under the global lock.
#pragma once

#include "net/session.h"

class TLoginSession : public TSession {
 public:
  using TSession::TSession;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TLoginSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;

 private:
  void MsgCheckVersionNtf();
  void MsgLoginWorldListReq();
  void MsgLoginSchoolListReq();
  void MsgLoginCheckPhoneReq();
};
