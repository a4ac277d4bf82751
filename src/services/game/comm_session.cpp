#include "services/game/comm_session.h"

void TCommSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TCommSession> handlers = {};
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}
