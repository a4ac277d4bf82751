// ICommandCaller: who runs a chat command: the caller's character, its own connection for the
// replies, the number of players on its service and an announcement to them. The school session
// implements it; tests may use a stand-in. Used under the global lock, for the length of one command.
#pragma once

#include <string>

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
  // The announcement to every connection of the caller's service (in every world of a shared store).
  virtual void AnnounceToService(const std::string& text) = 0;
};
