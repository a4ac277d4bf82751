// ICharaConnection: the one way the world reaches a player's client. A session of the login,
// school, attraction or community service implements it and hands it to its character; the
// character only refers to it. Called under the global lock; sending itself never takes that lock.
#pragma once

#include "protocol/kel_packet.h"

class ICharaConnection {
 public:
  virtual ~ICharaConnection() = default;
  virtual void SendPacket(const IKelPacket& packet) = 0;
  // Discards the unread input and closes the connection; its end lets go of the character later.
  virtual void Disconnect() = 0;
  // Lets go of the character now, exactly as the connection's end would (out of the world or
  // the community service, the login freed), takes this connection off the character, and
  // closes it. The connection's end then finds nothing left to do. Never throws for the release.
  virtual void ReleaseAndDisconnect() = 0;
};
