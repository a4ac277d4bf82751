// TFrameClient: a blocking TCP client that speaks the server's framing (32-bit body length,
// 16-bit ID, body). The base of our protocol client, the tests and the load bots.
// One instance per connection, used from one thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/pcap_capture.h"

class TFrameClient {
 public:
  TFrameClient() = default;
  ~TFrameClient();
  TFrameClient(const TFrameClient&) = delete;
  TFrameClient& operator=(const TFrameClient&) = delete;

  // Connects to host:port, from sourceAddress when one is given (e.g. "127.0.0.2" to appear as
  // another machine on loopback); throws std::runtime_error on failure.
  void Connect(const std::string& host, uint16_t port, const std::string& sourceAddress = "");
  void Close();
  // Records this client's connections, from the next Connect on, to the capture (which outlives
  // them); null stops recording.
  void Capture(TPcapCapture* capture) { FCapture = capture; }
  bool IsOpen() const { return FSocket >= 0; }
  // Hands the connected socket over to the caller (who closes it) and forgets it. A recorded
  // connection's conversation goes with it: take Conversation() first and record on it.
  int ReleaseSocket() {
    FConversation = -1;
    int s = FSocket;
    FSocket = -1;
    return s;
  }
  // This connection's conversation in the capture, -1 when it is not recorded.
  int Conversation() const { return FConversation; }

  void Send(const TKelPacket& packet);
  // Sends raw bytes as they are (for malformed frames in tests).
  void SendRaw(const std::vector<uint8_t>& bytes);

  // The next frame, or nothing when the timeout passes first. Throws when the peer closed.
  std::optional<TFrame> Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  // Frames until one with this ID arrives (others are dropped); nothing on timeout.
  std::optional<TFrame> ReceiveUntil(uint16_t id, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  // True when the server closed the connection within the timeout (frames before it are dropped).
  bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

 private:
  bool ReadExact(uint8_t* dst, size_t count, std::chrono::steady_clock::time_point deadline);
  void BeginConversation();
  void EndConversation();

  int FSocket = -1;
  TPcapCapture* FCapture = nullptr;
  int FConversation = -1;  // in FCapture, while the connection is recorded
};
