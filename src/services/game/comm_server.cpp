#include "services/game/comm_server.h"

#include "services/game/comm_session.h"

TCommServer::TCommServer(uint16_t port, TNetContext& context) : TServerBase(kName, port, context) {}

std::unique_ptr<TSession> TCommServer::BeforeSessionCreate(TConnection& connection) {
  return std::make_unique<TCommSession>(*this, connection);
}
