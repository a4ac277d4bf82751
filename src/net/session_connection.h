// ISessionConnection: what a session uses of its connection: sending, closing, the peer's
// address, recording its frames. TConnection implements it over a socket; tests implement it with a recorder, so a
// session can be driven in one process without a socket. Send and Disconnect may be called from
// any thread; sending never takes the global lock.
#pragma once

#include <string>

#include "protocol/kel_packet.h"

class TFrameRecorder;

class ISessionConnection {
 public:
  virtual ~ISessionConnection() = default;
  // Queues one frame; nothing is sent once the connection is closing.
  virtual void Send(const IKelPacket& packet) = 0;
  // Discards unread input and closes the connection; the disconnect handling follows.
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // The peer's IPv4 address as dotted text.
  virtual const std::string& PeerAddress() const = 0;
  // Records this connection's frames from now on when the service's capture setting lists the
  // account: what it sends is recorded here; the recorder returned (null when nothing is
  // recorded) takes the frames the session receives. Under the global lock.
  virtual TFrameRecorder* RecordFramesOf(const std::string& accountID) { return nullptr; }
};
