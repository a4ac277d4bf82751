// The requests of walking, placing, facing, posture, motions and warps, each one struct read by
// the school and attraction services and written by our client (namespace client).
// Plain structs, message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/social_packets.h"
#include "protocol/packet_reader.h"

// 31189: one step, from the reported cell by (NextX, NextY).
struct TMoveExRequest {
  TNextPoint Step;
  bool operator==(const TMoveExRequest&) const = default;
};
// 31006 and 31009: the cell the walk ends on, or the character is placed on.
struct TCellRequest {
  TMapPoint Cell;
  bool operator==(const TCellRequest&) const = default;
};
// 31119
struct TCharDirectRequest {
  TPoint Dir;
  bool operator==(const TCharDirectRequest&) const = default;
};
// 31116
struct TCharSitRequest {
  TMapPoint Cell;
  bool SecondPosture = false;
  bool operator==(const TCharSitRequest&) const = default;
};
// 31187: the motion record as the client relays it.
struct TMotionRequest {
  TBDataPacketRec Record;
  bool operator==(const TMotionRequest&) const = default;
};
// 31077: the key of a warp gate of the sender's field.
struct TWarpRequest {
  uint8_t GateKey = 0;
  bool operator==(const TWarpRequest&) const = default;
};

TMoveExRequest ReadMoveExRequest(TPacketReader& reader);
TCellRequest ReadMoveEndRequest(TPacketReader& reader);
TCellRequest ReadSetPosRequest(TPacketReader& reader);
TCharDirectRequest ReadCharDirectRequest(TPacketReader& reader);
TCharSitRequest ReadCharSitRequest(TPacketReader& reader);
TMotionRequest ReadMotionRequest(TPacketReader& reader);
TWarpRequest ReadWarpRequest(TPacketReader& reader);

namespace client {

class TMsgGameMoveExReq : public TKelPacket {
 public:
  TMsgGameMoveExReq(TMapPoint from, int8_t dx, int8_t dy);
};

class TMsgGameMoveEndReq : public TKelPacket {
 public:
  explicit TMsgGameMoveEndReq(TMapPoint cell);
};

class TMsgGameSetPosReq : public TKelPacket {
 public:
  explicit TMsgGameSetPosReq(TMapPoint cell);
};

class TMsgGameCharDirectReq : public TKelPacket {
 public:
  explicit TMsgGameCharDirectReq(TPoint dir);
};

class TMsgGameCharSitReq : public TKelPacket {
 public:
  TMsgGameCharSitReq(TMapPoint cell, bool secondPosture);
};

// 31118
class TMsgGameCharStandReq : public TKelPacket {
 public:
  TMsgGameCharStandReq() : TKelPacket(idTMsgGameCharStandReq) {}
};

// The record's second field is the acting character.
class TMsgGameBDataToAOIReq : public TKelPacket {
 public:
  TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID);
};

class TMsgGameWarpReq : public TKelPacket {
 public:
  explicit TMsgGameWarpReq(uint8_t gateKey);
};

// 31079: the warp's field is loaded.
class TMsgGameWarpDoneReq : public TKelPacket {
 public:
  TMsgGameWarpDoneReq() : TKelPacket(idTMsgGameWarpDoneReq) {
    WriteInt32(0);
    WriteInt32(0);
  }
};

}  // namespace client
