// TItemLine: the 12-byte item record of messages as the protocol layer sees it (an item code with
// the category in its high byte, and the money, the equipment ID or the count). Plain value.
#pragma once

#include <cstdint>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

struct TItemLine {
  uint32_t Code = 0;
  int64_t Value = 0;
  bool operator==(const TItemLine&) const = default;
};

inline void WriteItemLine(TKelPacket& packet, const TItemLine& line) {
  packet.WriteInt32(int32_t(line.Code));
  packet.WriteInt64(line.Value);
}

inline TItemLine ReadItemLine(TPacketReader& reader) {
  TItemLine line;
  line.Code = uint32_t(reader.ReadInt32());
  line.Value = reader.ReadInt64();
  return line;
}
