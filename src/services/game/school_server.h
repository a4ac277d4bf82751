// TSchoolServer: the school service: the main world.
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/game/school_session.h"

class TSchoolServer : public TServerOf<TSchoolSession> {
 public:
  static constexpr const char* kName = "School";
  TSchoolServer(uint16_t port, TNetContext& context);

 protected:
  // Marks the ending session so nothing more is sent to it.
  void BeforeSessionDestroy(TSession& session) override;
};
