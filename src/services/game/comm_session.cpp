#include "services/game/comm_session.h"

#include "services/game/catalogue.h"

const TSession::THandlerTable<TCommSession>& TCommSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TCommSession>(skComm, {});
  return handlers;
}

void TCommSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}
