// TLoginServer: the login service: the client's first stop (authentication, characters, world list).
// Owned by TMorvane; connect and disconnect handling run on the net threads under the global lock.
#pragma once

#include "net/server_base.h"

class TLoginServer : public TServerBase {
 public:
  static constexpr const char* kName = "Login";
  TLoginServer(uint16_t port, TNetContext& context);

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(TConnection& connection) override;
};
