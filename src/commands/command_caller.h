// ICommandCaller: who runs a chat command: the caller's character, its own connection for the
// replies, the number of players on its service and a broadcast to them. The school session
// implements it; tests may use a stand-in. Used under the global lock, for the length of one command.
#pragma once

#include "protocol/kel_packet.h"

class TChara;

class ICommandCaller {
 public:
  virtual ~ICommandCaller() = default;
  // The caller's character, or null before it has entered.
  virtual TChara* CallerChara() const = 0;
  // A message to the caller only.
  virtual void ReplyPacket(const IKelPacket& packet) = 0;
  // The connections open on the caller's service.
  virtual int ServicePlayerCount() const = 0;
  // A message to every connection of the caller's service.
  virtual void SendToService(const IKelPacket& packet) = 0;
};
