/*
 * Builds the school service's server and flags each ending session as disconnecting.
 */
#include "services/game/school_server.h"

TSchoolServer::TSchoolServer(uint16_t port, TNetContext& context, const TServiceDeps& deps)
    : TServerOf(kName, port, context, deps) {}

void TSchoolServer::BeforeSessionDestroy(TSession& session) { session.Disconnecting = true; }
