// TRecordingSessionConnection: a session's connection without a socket, for tests that drive a
// session in one process. It keeps every message the session sends (shared, as a socket's
// connection queues it, without a copy) until the test takes it as our client reads it (ID and
// body) or drops it, and whether the session asked to disconnect. Like a socket's connection it
// sends nothing once it is closing. Send may come from any thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/frame_client.h"
#include "net/session_connection.h"

class TRecordingSessionConnection : public ISessionConnection {
 public:
  explicit TRecordingSessionConnection(std::string peerAddress = "127.0.0.1") : FPeerAddress(std::move(peerAddress)) {}

  void Send(const IKelPacket& packet) override;
  void Disconnect() override;
  bool Connected() const override;
  const std::string& PeerAddress() const override { return FPeerAddress; }

  // Whether the session (or another one) asked this connection to close.
  bool DisconnectCalled() const { return !Connected(); }
  // The oldest frame not yet taken, if any.
  std::optional<TFrame> Take();
  // Every frame not yet taken, oldest first.
  std::vector<TFrame> TakeAll();
  // Forgets every frame not yet taken, without reading it.
  void DropAll();
  size_t Pending() const;

 private:
  mutable std::mutex FLock;
  std::string FPeerAddress;
  std::deque<IKelPacket> FPackets;
  bool FDisconnected = false;
};
