#include "services/game/school_session.h"

void TSchoolSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TSchoolSession> handlers = {};
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}
