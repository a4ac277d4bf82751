/*
 * Writes a pcap file that shows client–server traffic as made-up Ethernet, IPv4 and TCP frames, so
 * packet analyzers can reassemble the byte streams. Open adds a conversation with a synthetic
 * three-way handshake and returns its index. Record splits each chunk into segments and advances
 * that side's sequence number, and Close writes one FIN exchange. One mutex serializes these calls
 * because all conversations share the file and the IP ID counter, and each record is flushed at
 * once.
 */
#include "protocol/pcap_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

constexpr uint8_t kFin = 0x01, kSyn = 0x02, kPsh = 0x08, kAck = 0x10;
constexpr uint32_t kLinkEthernet = 1;
constexpr size_t kHeaderBytes = 14 + 20 + 20;  // Ethernet, IPv4, TCP without options

void PutBE16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void PutBE32(std::vector<uint8_t>& b, uint32_t v) {
  PutBE16(b, uint16_t(v >> 16));
  PutBE16(b, uint16_t(v));
}
void PutLE32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The one's complement sum of big-endian 16-bit words, folded.
uint32_t SumWords(const uint8_t* data, size_t count, uint32_t sum = 0) {
  for (size_t i = 0; i + 1 < count; i += 2) sum += uint32_t(data[i]) << 8 | data[i + 1];
  // An odd last byte is summed as a high byte with a zero low byte.
  if (count % 2) sum += uint32_t(data[count - 1]) << 8;
  return sum;
}
// Folds carries back into the low 16 bits until none remain, then complements. For example,
// 0x1FFFE folds to 0xFFFF and gives 0.
uint16_t Checksum(uint32_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return uint16_t(~sum);
}

std::FILE* OpenCaptureFile(const std::string& path, TPcapCapture::TFileMode mode) {
  // Replace mode goes through fopen with default permissions; the other mode fails if the file
  // already exists.
  if (mode == TPcapCapture::TFileMode::fmReplace) return std::fopen(path.c_str(), "wb");
  // Created with its final permissions: no moment in which others could open it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  // When fdopen fails, the descriptor is closed here, since no FILE owns it.
  if (!file) ::close(fd);
  return file;
}

}  // namespace

TPcapCapture::TPcapCapture(const std::string& path, TFileMode mode) : FFile(OpenCaptureFile(path, mode)) {
  if (!FFile) throw std::runtime_error("cannot write the capture " + path);
  std::vector<uint8_t> header;
  // The global header is 24 bytes in all.
  PutLE32(header, 0xA1B2C3D4);  // microsecond timestamps, little-endian fields
  header.insert(header.end(), {2, 0, 4, 0});  // version 2.4
  PutLE32(header, 0);                        // time zone
  PutLE32(header, 0);                        // accuracy
  PutLE32(header, 65535);                    // snapshot length
  PutLE32(header, kLinkEthernet);
  std::fwrite(header.data(), 1, header.size(), FFile);
  std::fflush(FFile);
}

TPcapCapture::~TPcapCapture() { std::fclose(FFile); }

int TPcapCapture::Open(uint32_t clientAddress, uint16_t clientPort, uint32_t serverAddress, uint16_t serverPort) {
  std::lock_guard lock(FLock);
  // Fixed initial sequence numbers keep two captures of one session comparable.
  FConversations.push_back({{clientAddress, serverAddress}, {clientPort, serverPort}, {1000, 5000}});
  TConversation& c = FConversations.back();
  // Side 0 is the client and side 1 the server. The SYNs move the sequences to 1001 and 5001
  // before any data.
  WriteSegment(c, 0, kSyn, {});
  WriteSegment(c, 1, kSyn | kAck, {});
  WriteSegment(c, 0, kAck, {});
  return int(FConversations.size() - 1);
}

void TPcapCapture::Record(int conversation, bool toServer, std::span<const uint8_t> bytes) {
  std::lock_guard lock(FLock);
  TConversation& c = FConversations.at(size_t(conversation));
  // Chunks are kSegmentBytes long, and only the last one carries PSH. An empty span writes no
  // segment.
  for (size_t done = 0; done < bytes.size(); done += kSegmentBytes) {
    auto part = bytes.subspan(done, std::min(kSegmentBytes, bytes.size() - done));
    WriteSegment(c, toServer ? 0 : 1, done + part.size() == bytes.size() ? kPsh | kAck : kAck, part);
  }
}

void TPcapCapture::Close(int conversation) {
  std::lock_guard lock(FLock);
  TConversation& c = FConversations.at(size_t(conversation));
  // A second Close of the same conversation writes nothing.
  if (!c.Open) return;
  c.Open = false;
  WriteSegment(c, 0, kFin | kAck, {});
  WriteSegment(c, 1, kFin | kAck, {});
  WriteSegment(c, 0, kAck, {});
}

void TPcapCapture::WriteSegment(TConversation& c, int from, uint8_t flags, std::span<const uint8_t> payload) {
  int to = 1 - from;
  std::vector<uint8_t> packet;
  packet.reserve(kHeaderBytes + payload.size());
  // Ethernet: locally administered addresses, one per side.
  packet.insert(packet.end(), {0x02, 0, 0, 0, 0, uint8_t(1 + to)});
  packet.insert(packet.end(), {0x02, 0, 0, 0, 0, uint8_t(1 + from)});
  PutBE16(packet, 0x0800);
  // IPv4.
  size_t ip = packet.size();
  PutBE16(packet, 0x4500);
  // Total length is the 20-byte IP header plus the 20-byte TCP header plus the payload, so a
  // 100-byte payload gives 140.
  PutBE16(packet, uint16_t(40 + payload.size()));
  PutBE16(packet, FNextIPID++);
  PutBE16(packet, 0x4000);  // don't fragment
  packet.insert(packet.end(), {64, 6, 0, 0});  // TTL, TCP, checksum below
  PutBE32(packet, c.Address[from]);
  PutBE32(packet, c.Address[to]);
  // The checksum field is still zero while the header is summed, as the checksum requires.
  uint16_t ipSum = Checksum(SumWords(&packet[ip], 20));
  packet[ip + 10] = uint8_t(ipSum >> 8);
  packet[ip + 11] = uint8_t(ipSum);
  // TCP. A SYN or FIN takes one sequence number.
  size_t tcp = packet.size();
  PutBE16(packet, c.Port[from]);
  PutBE16(packet, c.Port[to]);
  PutBE32(packet, c.Seq[from]);
  // The acknowledgement is the other side's next sequence, so the client's first data segment
  // acknowledges 5001.
  PutBE32(packet, (flags & kAck) ? c.Seq[to] : 0);
  // 0x50 sets a data offset of five 32-bit words, a 20-byte header with no options.
  packet.insert(packet.end(), {0x50, flags});
  PutBE16(packet, 65535);  // window
  PutBE16(packet, 0);      // checksum below
  PutBE16(packet, 0);      // urgent pointer
  packet.insert(packet.end(), payload.begin(), payload.end());
  // The checksum covers a pseudo header (addresses, protocol, length) and the segment.
  size_t tcpLength = packet.size() - tcp;
  // Starts from the source and destination addresses (8 bytes at IP offset 12), plus protocol 6
  // and the TCP length.
  uint32_t sum = SumWords(&packet[ip + 12], 8, 6 + uint32_t(tcpLength));
  uint16_t tcpSum = Checksum(SumWords(&packet[tcp], tcpLength, sum));
  packet[tcp + 16] = uint8_t(tcpSum >> 8);
  packet[tcp + 17] = uint8_t(tcpSum);
  // The sequence advances only after the segment is built. A 10-byte client segment sent at 1001
  // leaves 1011 for the next one.
  c.Seq[from] += uint32_t(payload.size()) + ((flags & (kSyn | kFin)) ? 1 : 0);

  auto now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::vector<uint8_t> record;
  // Record header: seconds and microseconds, then the captured and original lengths, which are
  // equal because nothing is cut.
  PutLE32(record, uint32_t(now.count() / 1000000));
  PutLE32(record, uint32_t(now.count() % 1000000));
  PutLE32(record, uint32_t(packet.size()));
  PutLE32(record, uint32_t(packet.size()));
  std::fwrite(record.data(), 1, record.size(), FFile);
  std::fwrite(packet.data(), 1, packet.size(), FFile);
  std::fflush(FFile);
}
