// IWorldBroadcast: how the world reaches every player at once: the whole game world (every
// school and then every attraction connection) or the school world alone. The services
// implement it for the world; a message is built once and handed to every connection.
// Called under the global lock; sending never takes it.
#pragma once

#include "protocol/kel_packet.h"

class ICharaConnection;

class IWorldBroadcast {
 public:
  virtual ~IWorldBroadcast() = default;
  // To every school and then every attraction connection except `excluded` (a character's
  // connection; null excludes none).
  virtual void ToWorld(const IKelPacket& packet, const ICharaConnection* excluded) = 0;
  // To every school connection.
  virtual void ToSchool(const IKelPacket& packet) = 0;
};
