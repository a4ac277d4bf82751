#include "services/game/attraction_session.h"

void TAttractionSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TAttractionSession> handlers = {};
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}
