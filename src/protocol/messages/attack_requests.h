// The attack and skill requests, each one struct read by the school and attraction services and
// written by our client (namespace client). A target list longer than any skill reaches is read
// whole and cut. Plain structs, message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/packet_reader.h"

// The most target entries one request may name: the widest area skill reaches this many; the
// rest of a longer list is read and dropped.
constexpr int kMaxAttackTargets = 16;

// 31001: the weapon's attack number on the main target and the targets.
struct TAttackRequest {
  uint8_t AttackNumber = 0;
  TAttackTargetRec MainTarget;
  std::vector<TAttackTargetRec> Targets;
  bool operator==(const TAttackRequest&) const = default;
};
// 31011
struct TSkillActiveRequest {
  int32_t SkillID = 0;
  int32_t SeqNum = 0;
  TAttackTargetRec MainTarget;
  std::vector<TAttackTargetRec> Targets;
  bool operator==(const TSkillActiveRequest&) const = default;
};

TAttackRequest ReadAttackRequest(TPacketReader& reader);
TSkillActiveRequest ReadSkillActiveRequest(TPacketReader& reader);

namespace client {

class TMsgGameAttackReq : public TKelPacket {
 public:
  TMsgGameAttackReq(uint8_t attackNumber, const TAttackTargetRec& main, const std::vector<TAttackTargetRec>& targets);
};

class TMsgGameSkillActiveReq : public TKelPacket {
 public:
  TMsgGameSkillActiveReq(int32_t skillID, int32_t seqNum, const TAttackTargetRec& main,
                         const std::vector<TAttackTargetRec>& targets);
};

}  // namespace client
