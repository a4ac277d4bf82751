#include "services/game/comm_server.h"

TCommServer::TCommServer(uint16_t port, TNetContext& context) : TServerOf(kName, port, context) {}
