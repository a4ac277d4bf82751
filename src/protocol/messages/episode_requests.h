// Playing an episode on the attraction service: the requests of episode objects, each one struct
// read by the service and written by our client, our client's other requests (leaving, revival,
// result done) and its readers of what the server tells it (where to go next, the episode,
// counters, trigger actions, results). Plain structs, message objects and free functions; usable
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/packet_reader.h"

// 31108 and 31126: the episode object taken up or pushed.
struct TEpisodeObjectRequest {
  int32_t ObjectID = 0;
  bool operator==(const TEpisodeObjectRequest&) const = default;
};
// 31110: the cell the carried object is put down on.
struct TTakeDownObjectRequest {
  uint16_t X = 0, Y = 0;
  bool operator==(const TTakeDownObjectRequest&) const = default;
};

TEpisodeObjectRequest ReadEpisodeObjectRequest(TPacketReader& reader);
TTakeDownObjectRequest ReadTakeDownObjectRequest(TPacketReader& reader);

namespace client {

// 21013
class TMsgLeaveAtsReq : public TKelPacket {
 public:
  TMsgLeaveAtsReq() : TKelPacket(idTMsgLeaveAtsReq) {}
};

// 31051
class TMsgGameRevivalCharStartPointReq : public TKelPacket {
 public:
  TMsgGameRevivalCharStartPointReq() : TKelPacket(idTMsgGameRevivalCharStartPointReq) {}
};

// 31053
class TMsgGameRevivalChar119Req : public TKelPacket {
 public:
  TMsgGameRevivalChar119Req() : TKelPacket(idTMsgGameRevivalChar119Req) {}
};

// 31092
class TMsgGameBootyBoxDoneReq : public TKelPacket {
 public:
  TMsgGameBootyBoxDoneReq() : TKelPacket(idTMsgGameBootyBoxDoneReq) {}
};

// 31166
class TMsgGameRaceEpisodeResultDoneReq : public TKelPacket {
 public:
  TMsgGameRaceEpisodeResultDoneReq() : TKelPacket(idTMsgGameRaceEpisodeResultDoneReq) {}
};

// 31108
class TMsgGameTakeUpObjectReq : public TKelPacket {
 public:
  explicit TMsgGameTakeUpObjectReq(int32_t objectID);
};

// 31110
class TMsgGameTakeDownObjectReq : public TKelPacket {
 public:
  TMsgGameTakeDownObjectReq(uint16_t x, uint16_t y);
};

// 31126
class TMsgGamePushObjectReq : public TKelPacket {
 public:
  explicit TMsgGamePushObjectReq(int32_t objectID);
};

// 21008: where the client is to connect next.
struct TGotoSvr {
  uint32_t Address = 0;
  uint16_t Port = 0;
};
TGotoSvr ReadGotoSvrNtf(const TFrame& frame);

// 31157
TEpisodeInfoRec ReadEpisodeInfoNtf(const TFrame& frame);
// 31158 and 31159 (the character ID only).
TEpisodePlayerRec ReadEpisodeCharEnterNtf(const TFrame& frame);
// 31068: the kind of the trigger action (3 monster removed, 25 cleared, 26 failed, 39 sound...).
int32_t ReadTriggerActionKind(const TFrame& frame);
// 31065: the counter's current value.
int32_t ReadDisplayCounterNtf(const TFrame& frame);
// 31090
std::vector<TEpisodeResultLine> ReadEpisodeResultNtf(const TFrame& frame);
// 31109, 31111 and 31127: character, object and RC.
struct TObjectAnswer {
  int32_t CharaID = 0;
  int32_t ObjectID = 0;
  int32_t RC = 0;
};
TObjectAnswer ReadObjectAns(const TFrame& frame);

}  // namespace client
