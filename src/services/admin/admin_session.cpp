#include "services/admin/admin_session.h"

void TAdminSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TAdminSession> handlers = {};
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}
