#include "services/game/school_server.h"

#include "services/game/school_session.h"

TSchoolServer::TSchoolServer(uint16_t port, TNetContext& context) : TServerBase(kName, port, context) {}

std::unique_ptr<TSession> TSchoolServer::BeforeSessionCreate(TConnection& connection) {
  return std::make_unique<TSchoolSession>(*this, connection);
}

void TSchoolServer::BeforeSessionDestroy(TSession& session) { session.FDiconnecting = true; }
