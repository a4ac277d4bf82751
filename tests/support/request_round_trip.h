// Reads a request our client wrote back through the server's reader, as a session would: from
// the body's start. Test-only; any thread.
#pragma once

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

inline TPacketReader RequestReader(const TKelPacket& packet) {
  TPacketReader reader;
  reader.Assign(packet.Frame().subspan(TKelPacket::kHeaderSize - 2));  // from the ID on
  reader.ReadID();
  return reader;
}

template <class TRequest>
TRequest ReadBack(const TKelPacket& packet, TRequest (*read)(TPacketReader&)) {
  TPacketReader reader = RequestReader(packet);
  return read(reader);
}
