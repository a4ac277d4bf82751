// TPcapCapture: writes what connections send and receive to a pcap file, each connection as a
// TCP conversation with synthetic Ethernet, IPv4 and TCP headers (handshake, sequence and
// acknowledgement numbers that grow with the bytes, closing), so Wireshark reassembles it without
// root and without a live capture. Our client's and bots' capture mode and the server's recording
// of chosen accounts write it. Every method takes an internal lock, so any thread may record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class TPcapCapture {
 public:
  // The largest TCP payload of one recorded segment; longer writes become several segments.
  static constexpr size_t kSegmentBytes = 1460;

  enum class TFileMode {
    fmReplace,      // creates or empties the file, with the process's usual permissions
    fmPrivateNew,   // creates a new file only its owner may read; an existing one is an error
  };

  // Opens the file and writes the pcap header; throws std::runtime_error.
  explicit TPcapCapture(const std::string& path, TFileMode mode = TFileMode::fmReplace);
  ~TPcapCapture();
  TPcapCapture(const TPcapCapture&) = delete;
  TPcapCapture& operator=(const TPcapCapture&) = delete;

  // A new conversation between the client's and the server's address and port (IPv4 addresses
  // in host order); writes its handshake and returns its number.
  int Open(uint32_t clientAddress, uint16_t clientPort, uint32_t serverAddress, uint16_t serverPort);
  // Bytes one side wrote, as segments of at most kSegmentBytes.
  void Record(int conversation, bool toServer, std::span<const uint8_t> bytes);
  // The client's close: FIN from each side.
  void Close(int conversation);

 private:
  struct TConversation {
    uint32_t Address[2];  // client, server
    uint16_t Port[2];
    uint32_t Seq[2];      // the next sequence number of each side
    bool Open = true;
  };
  void WriteSegment(TConversation& c, int from, uint8_t flags, std::span<const uint8_t> payload);

  std::mutex FLock;
  std::FILE* FFile = nullptr;
  std::vector<TConversation> FConversations;
  uint16_t FNextIPID = 1;
};
