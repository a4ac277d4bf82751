#include "services/game/school_server.h"

TSchoolServer::TSchoolServer(uint16_t port, TNetContext& context) : TServerOf(kName, port, context) {}

void TSchoolServer::BeforeSessionDestroy(TSession& session) { session.FDiconnecting = true; }
