#include "services/login/login_server.h"

TLoginServer::TLoginServer(uint16_t port, TNetContext& context) : TServerOf(kName, port, context) {}
