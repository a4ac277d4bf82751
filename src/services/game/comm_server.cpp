/*
 * Builds the community server from its name, the port, the network context and the shared
 * dependencies.
 */
#include "services/game/comm_server.h"

TCommServer::TCommServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}
