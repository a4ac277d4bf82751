/*
 * Constructs the admin service over the shared server base, under its name.
 */
#include "services/admin/admin_server.h"

TAdminServer::TAdminServer(uint16_t port, TNetContext& context, TAdminServices services)
    : TServerOf(kName, port, context, std::move(services)) {}
