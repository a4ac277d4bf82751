// ICharaConnection: the one way the world reaches a player's client. A session of the school,
// attraction or community service implements it and hands it to its character; the character
// only refers to it. Called under the global lock; sending itself never takes that lock.
#pragma once

#include "protocol/kel_packet.h"

class ICharaConnection {
 public:
  virtual ~ICharaConnection() = default;
  virtual void SendPacket(const IKelPacket& packet) = 0;
  // Discards the unread input and closes the connection.
  virtual void Disconnect() = 0;
};
