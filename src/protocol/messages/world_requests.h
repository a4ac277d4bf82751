// The client's side of the school and community services: the requests it sends after the
// login service has let it join (entering, loading, walking, posture, chat, name tag, titles,
// club name, community entry and echo) and readers of the notices it receives.
// Plain message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/points.h"
#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

namespace client {

// 21009, on the school and the community service.
class TMsgEnterSvrReq : public TKelPacket {
 public:
  TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey);
};

// 31067
class TMsgGameFieldLoadingDoneReq : public TKelPacket {
 public:
  TMsgGameFieldLoadingDoneReq() : TKelPacket(idTMsgGameFieldLoadingDoneReq) {}
};

// 20006
class TMsgTimeReq : public TKelPacket {
 public:
  TMsgTimeReq() : TKelPacket(idTMsgTimeReq) {}
};

// 31189: one step from `from` by (dx, dy).
class TMsgGameMoveExReq : public TKelPacket {
 public:
  TMsgGameMoveExReq(TMapPoint from, int8_t dx, int8_t dy);
};

// 31006
class TMsgGameMoveEndReq : public TKelPacket {
 public:
  explicit TMsgGameMoveEndReq(TMapPoint cell);
};

// 31009
class TMsgGameSetPosReq : public TKelPacket {
 public:
  explicit TMsgGameSetPosReq(TMapPoint cell);
};

// 31116
class TMsgGameCharSitReq : public TKelPacket {
 public:
  TMsgGameCharSitReq(TMapPoint cell, bool secondPosture);
};

// 31118
class TMsgGameCharStandReq : public TKelPacket {
 public:
  TMsgGameCharStandReq() : TKelPacket(idTMsgGameCharStandReq) {}
};

// 31187: a motion record of five Int32 (the second is the acting character).
class TMsgGameBDataToAOIReq : public TKelPacket {
 public:
  TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID);
};

// 31075
class TMsgGameChatReq : public TKelPacket {
 public:
  explicit TMsgGameChatReq(const std::string& text, int32_t emotIcon = 0);
};

// 31138
class TMsgGameEquipTitleReq : public TKelPacket {
 public:
  explicit TMsgGameEquipTitleReq(int32_t titleID);
};

// 31140
class TMsgGameStripTitleReq : public TKelPacket {
 public:
  TMsgGameStripTitleReq() : TKelPacket(idTMsgGameStripTitleReq) {}
};

// 31180
class TMsgGameGuildChangeNameReq : public TKelPacket {
 public:
  TMsgGameGuildChangeNameReq(const std::string& name, bool apply);
};

// 30504
class TMsgCommFriendProposeReq : public TKelPacket {
 public:
  explicit TMsgCommFriendProposeReq(int32_t charaID) : TKelPacket(idTMsgCommFriendProposeReq) { WriteInt32(charaID); }
};

// 30553
class TMsgCommEchoReq : public TKelPacket {
 public:
  TMsgCommEchoReq() : TKelPacket(idTMsgCommEchoReq) {}
};

// 31075 as the client reads it.
struct TChatLine {
  int32_t SpeakerID = 0;
  int32_t Color = 0;
  int32_t EmotIcon = 0;
  std::string SpeakerName;
  int32_t FormatNum = 0;
  std::vector<std::string> Args;
  std::string Text;
};
TChatLine ReadChatNtf(const TFrame& frame);

// The character ID that opens 31048, 31049, 31189, 31118 and the other character notices.
int32_t ReadLeadingCharaID(const TFrame& frame);

// 31055: back to the school's revival point after death.
class TMsgGameRevivalCharSchoolReq : public TKelPacket {
 public:
  TMsgGameRevivalCharSchoolReq() : TKelPacket(idTMsgGameRevivalCharSchoolReq) {}
};

// Through the warp gate of the current field under that key.
class TMsgGameWarpReq : public TKelPacket {
 public:
  explicit TMsgGameWarpReq(uint8_t gateKey) : TKelPacket(idTMsgGameWarpReq) {
    WriteInt32(0);
    WriteByte(gateKey);
  }
};

// 31079: the warp's field is loaded.
class TMsgGameWarpDoneReq : public TKelPacket {
 public:
  TMsgGameWarpDoneReq() : TKelPacket(idTMsgGameWarpDoneReq) {
    WriteInt32(0);
    WriteInt32(0);
  }
};

// 31001: a plain attack with the weapon's attack number on the main target and the targets.
class TMsgGameAttackReq : public TKelPacket {
 public:
  TMsgGameAttackReq(uint8_t attackNumber, const TAttackTargetRec& main, const std::vector<TAttackTargetRec>& targets);
};

// 31011
class TMsgGameSkillActiveReq : public TKelPacket {
 public:
  TMsgGameSkillActiveReq(int32_t skillID, int32_t seqNum, const TAttackTargetRec& main,
                         const std::vector<TAttackTargetRec>& targets);
};

// 31002 and 31012: who struck and what each target took.
struct TAttackResult {
  int32_t CharaID = 0;
  int32_t SkillID = 0;  // the attack ID of 31002
  std::vector<TAttackTargetRec> Targets;
};
TAttackResult ReadAttackAns(const TFrame& frame);
TAttackResult ReadSkillActiveAns(const TFrame& frame);

// 21110: a hunt monster died.
struct THuntMonDead {
  int32_t MonsterID = 0;
  TMapPoint Point;
  int32_t CharaID = 0;
  int32_t Exp = 0;
  int32_t CharaExp = 0;
  std::vector<int32_t> DropAttrs;
  // Each dropped item: its code (kind in the top byte) and, for equipment, the new item's ID,
  // else the count.
  std::vector<std::pair<int32_t, int64_t>> Drops;
};
THuntMonDead ReadHuntMonDeadNtf(const TFrame& frame);

// 31085 and 31086 (the flag of 31086 is not read).
TMonsterInfo ReadMonSpawnNtf(const TFrame& frame);

}  // namespace client
