#include "services/game/school_session.h"

#include "services/game/catalogue.h"

const TSession::THandlerTable<TSchoolSession>& TSchoolSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TSchoolSession>(skSchool, {});
  return handlers;
}

void TSchoolSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}
