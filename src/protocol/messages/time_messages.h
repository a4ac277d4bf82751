// Server-to-client notices about time: the world clock of the school world and the host's
// millisecond clock.
// Built by whoever holds the global lock; shared read-only afterwards.
#pragma once

#include <cstdint>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"

// 20005: the world clock. Season 3 on entering the world, 1 when the clock changes.
class TMsgWorldTimeNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgWorldTimeNtf;
  static constexpr uint8_t kSeasonEnter = 3;
  static constexpr uint8_t kSeasonChange = 1;
  TMsgWorldTimeNtf(uint8_t season, uint8_t clock);
};

// 20006: the host's millisecond clock (it wraps around at 2^32).
class TMsgTimeNtf : public TKelPacket {
 public:
  explicit TMsgTimeNtf(uint32_t tickCount);
};
