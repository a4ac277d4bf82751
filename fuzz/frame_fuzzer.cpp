// The frame reader: bytes as they arrive on a socket, cut into frames by their length fields
// under the connection's rules, each frame taken apart by a sequence of reads that the input
// chooses (every read type of the message reader, seeks included). A read past the end must
// throw TReadError and nothing else may go wrong.
#include <cstdint>
#include <span>
#include <vector>

#include "net/connection.h"
#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

namespace {

void ReadAll(TPacketReader& reader, std::span<const uint8_t> plan) {
  reader.ReadID();
  for (uint8_t step : plan) {
    switch (step % 16) {
      case 0: reader.ReadChar(); break;
      case 1: reader.ReadByte(); break;
      case 2: reader.ReadByteBool(); break;
      case 3: reader.ReadWord(); break;
      case 4: reader.ReadInt32(); break;
      case 5: reader.ReadInt64(); break;
      case 6: reader.ReadSingle(); break;
      case 7: reader.ReadLongBool(); break;
      case 8: reader.ReadAStr(step / 16 * 3); break;
      case 9: reader.ReadWStr(step / 16 * 4 + 1); break;
      case 10: reader.ReadWStrWithLen(); break;
      case 11: reader.ReadMapPoint(); break;
      case 12: reader.ReadPoint(); break;
      case 13: reader.ReadNextPoint(); break;
      case 14: reader.ReadWStr16(step / 16 * 2); break;
      case 15: reader.ReadSeek(int64_t(step / 16) - 8); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first bytes plan the reads (up to 16 of them); the rest is the stream.
  size_t planSize = std::min<size_t>(data[0] % 17, size - 1);
  std::span<const uint8_t> plan(data + 1, planSize);
  std::span<const uint8_t> stream(data + 1 + planSize, size - 1 - planSize);
  TPacketReader reader;
  size_t pos = 0;
  while (stream.size() - pos >= size_t(TKelPacket::kHeaderSize)) {
    const uint8_t* h = stream.data() + pos;
    int32_t length = int32_t(uint32_t(h[0]) | uint32_t(h[1]) << 8 | uint32_t(h[2]) << 16 | uint32_t(h[3]) << 24);
    if (length < 0 || length > TConnection::kMaxFrameBody) return 0;  // the connection closes
    if (stream.size() - pos - TKelPacket::kHeaderSize < size_t(length)) return 0;  // waits for more
    reader.Assign(stream.subspan(pos + 4, 2 + size_t(length)));
    try {
      ReadAll(reader, plan);
    } catch (const TReadError&) {
    }
    pos += TKelPacket::kHeaderSize + size_t(length);
  }
  return 0;
}
