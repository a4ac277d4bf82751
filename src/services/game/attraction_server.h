// TAttractionServer: the attraction service: the episode world.
// Owned by the main object; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/service_deps.h"
#include "services/game/attraction_session.h"

class TAttractionServer : public TServerOf<TAttractionSession, TServiceDeps> {
 public:
  static constexpr const char* kName = "Attraction";
  TAttractionServer(uint16_t port, TNetContext& context, const TServiceDeps& deps);

 protected:
  // Marks the ending session so nothing more is sent to it.
  void BeforeSessionDestroy(TSession& session) override;
};
