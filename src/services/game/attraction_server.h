// TAttractionServer: the attraction service: the episode world.
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"
#include "services/game/attraction_session.h"

class TAttractionServer : public TServerOf<TAttractionSession> {
 public:
  static constexpr const char* kName = "Attraction";
  TAttractionServer(uint16_t port, TNetContext& context);

 protected:
  // Marks the ending session so nothing more is sent to it.
  void BeforeSessionDestroy(TSession& session) override;
};
