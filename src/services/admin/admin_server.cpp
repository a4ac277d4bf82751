#include "services/admin/admin_server.h"

#include "services/admin/admin_session.h"

TAdminServer::TAdminServer(uint16_t port, TNetContext& context) : TServerBase(kName, port, context) {}

std::unique_ptr<TSession> TAdminServer::BeforeSessionCreate(TConnection& connection) {
  return std::make_unique<TAdminSession>(*this, connection);
}
