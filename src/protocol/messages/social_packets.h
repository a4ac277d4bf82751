// Social notices of a character in a field: facing, relayed motions, the name tag, the special
// phone answer. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>

#include <string>

#include "base/points.h"
#include "protocol/kel_packet.h"

// The motion record that clients relay to each other, 20 bytes.
#pragma pack(push, 1)
struct TBDataPacketRec {
  int32_t Unknown1 = 0;
  int32_t CharaID = 0;
  int32_t Unknown2 = 0;
  int32_t CommandID = 0;
  int32_t MotionID = 0;
  friend bool operator==(const TBDataPacketRec&, const TBDataPacketRec&) = default;
};
#pragma pack(pop)
static_assert(sizeof(TBDataPacketRec) == 20);

// 31119
class TMsgGameCharDirectNtf : public TKelPacket {
 public:
  TMsgGameCharDirectNtf(int32_t charaID, TPoint dir);
};

// 31187
class TMsgGameBDataToAOINtf : public TKelPacket {
 public:
  explicit TMsgGameBDataToAOINtf(const TBDataPacketRec& record);
};

// 21087
class TMsgGamePicketStatusChangeAns : public TKelPacket {
 public:
  TMsgGamePicketStatusChangeAns(int16_t ec, int32_t charaID, bool showPicket);
};

// 21089
class TMsgGamePicketContentsChangeAns : public TKelPacket {
 public:
  TMsgGamePicketContentsChangeAns(int16_t ec, int32_t charaID, const std::string& contents);
};

// 31171: RC 1 connected, 0 not.
class TMsgGameSpecialPhoneCallAns : public TKelPacket {
 public:
  explicit TMsgGameSpecialPhoneCallAns(uint16_t rc);
};
