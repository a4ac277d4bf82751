#include "services/login/login_server.h"

#include "services/login/login_session.h"

TLoginServer::TLoginServer(uint16_t port, TNetContext& context) : TServerBase(kName, port, context) {}

std::unique_ptr<TSession> TLoginServer::BeforeSessionCreate(TConnection& connection) {
  return std::make_unique<TLoginSession>(*this, connection);
}
