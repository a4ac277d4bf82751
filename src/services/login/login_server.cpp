#include "services/login/login_server.h"

TLoginServer::TLoginServer(uint16_t port, TNetContext& context, TCharaDB& charas)
    : TServerOf(kName, port, context), FCharas(charas) {}
