#include "services/game/attraction_server.h"

TAttractionServer::TAttractionServer(uint16_t port, TNetContext& context) : TServerOf(kName, port, context) {}

void TAttractionServer::BeforeSessionDestroy(TSession& session) { session.FDiconnecting = true; }
