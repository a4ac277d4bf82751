#include "services/game/attraction_server.h"

#include "services/game/attraction_session.h"

TAttractionServer::TAttractionServer(uint16_t port, TNetContext& context) : TServerBase(kName, port, context) {}

std::unique_ptr<TSession> TAttractionServer::BeforeSessionCreate(TConnection& connection) {
  return std::make_unique<TAttractionSession>(*this, connection);
}

void TAttractionServer::BeforeSessionDestroy(TSession& session) { session.FDiconnecting = true; }
