#include "services/game/attraction_session.h"

#include "protocol/catalogue.h"

const TSession::THandlerTable<TAttractionSession>& TAttractionSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TAttractionSession>(skAttraction, {});
  return handlers;
}

void TAttractionSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}
