#include "services/admin/admin_server.h"

TAdminServer::TAdminServer(uint16_t port, TNetContext& context) : TServerOf(kName, port, context) {}
