// TCommServer: the community service, beside the world services.
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"

class TCommServer : public TServerBase {
 public:
  static constexpr const char* kName = "Comm";
  TCommServer(uint16_t port, TNetContext& context);

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(TConnection& connection) override;
};
