// TFrameRecorder: one connection's frames in a pcap file of its own, both directions, with the
// connection's real addresses and ports, every password field blanked before it is written.
// Owned by its connection; Received on the connection's strand, Sent under its send lock (the
// capture's own lock keeps the two in order).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/pcap_capture.h"

class TFrameRecorder {
 public:
  // IPv4 addresses in host order.
  struct TEndpoints {
    uint32_t ClientAddress = 0;
    uint16_t ClientPort = 0;
    uint32_t ServerAddress = 0;
    uint16_t ServerPort = 0;
  };

  // Creates the file, readable by its owner only; throws std::runtime_error when it exists or
  // cannot be made.
  TFrameRecorder(const std::string& path, const TEndpoints& endpoints);
  // Closes the conversation: the file ends with the connection's end.
  ~TFrameRecorder();
  TFrameRecorder(const TFrameRecorder&) = delete;
  TFrameRecorder& operator=(const TFrameRecorder&) = delete;

  // A frame from the client, as the session receives it: ID and body, without the length.
  void Received(std::span<const uint8_t> idAndBody);
  // A frame to the client, whole (length, ID, body).
  void Sent(std::span<const uint8_t> frame);

 private:
  TPcapCapture FCapture;
  int FConversation;
};
