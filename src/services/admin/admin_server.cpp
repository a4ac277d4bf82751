#include "services/admin/admin_server.h"

TAdminServer::TAdminServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}
