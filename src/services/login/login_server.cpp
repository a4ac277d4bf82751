#include "services/login/login_server.h"

TLoginServer::TLoginServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}
