/*
 * Constructs the attraction service and flags every session passed to BeforeSessionDestroy as
 * Disconnecting.
 */
#include "services/game/attraction_server.h"

TAttractionServer::TAttractionServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}

void TAttractionServer::BeforeSessionDestroy(TSession& session) { session.Disconnecting = true; }
