#include "services/login/login_session.h"

void TLoginSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TLoginSession> handlers = {};
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}
