// TSchoolServer: the school service: the main world.
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/game/school_session.h"

class TSchoolServer : public TServerOf<TSchoolSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "School";
  TSchoolServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);

 protected:
  // Marks the ending session so nothing more is sent to it.
  void BeforeSessionDestroy(TSession& session) override;
};
