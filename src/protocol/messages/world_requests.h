// The requests of the school and community services after the login service has let the client
// join (entering, loading, chat, name tag, titles, club name, friends, echo; walking and
// attacking have their own pairs, included here): each one struct read by the services and
// written by our client, and our client's readers of the notices it receives.
// Plain structs, message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/points.h"
#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/attack_requests.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/move_requests.h"
#include "protocol/packet_reader.h"

// --- Request bodies ---
// 21009, on the school, attraction and community services.
struct TEnterSvrRequest {
  int32_t CharaID = 0;
  int32_t SessionKey = 0;
  bool operator==(const TEnterSvrRequest&) const = default;
};
// 21086
struct TPicketStatusRequest {
  bool Show = false;
  bool operator==(const TPicketStatusRequest&) const = default;
};
// 21088
struct TPicketContentsRequest {
  std::string Contents;
  bool operator==(const TPicketContentsRequest&) const = default;
};
// 31138
struct TEquipTitleRequest {
  int32_t TitleID = 0;
  bool operator==(const TEquipTitleRequest&) const = default;
};
// 31180: the club name, and whether to found the club (else the name is only tried).
struct TGuildChangeNameRequest {
  std::string Name;
  bool Apply = false;
  bool operator==(const TGuildChangeNameRequest&) const = default;
};
// 30504
struct TFriendProposeRequest {
  int32_t CharaID = 0;
  bool operator==(const TFriendProposeRequest&) const = default;
};

TEnterSvrRequest ReadEnterSvrRequest(TPacketReader& reader);
TPicketStatusRequest ReadPicketStatusRequest(TPacketReader& reader);
TPicketContentsRequest ReadPicketContentsRequest(TPacketReader& reader);
TEquipTitleRequest ReadEquipTitleRequest(TPacketReader& reader);
TGuildChangeNameRequest ReadGuildChangeNameRequest(TPacketReader& reader);
TFriendProposeRequest ReadFriendProposeRequest(TPacketReader& reader);

namespace client {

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

// 31075
class TMsgGameChatReq : public TKelPacket {
 public:
  explicit TMsgGameChatReq(const std::string& text, int32_t emotIcon = 0);
};

class TMsgGamePicketStatusChangeReq : public TKelPacket {
 public:
  explicit TMsgGamePicketStatusChangeReq(bool show);
};

class TMsgGamePicketContentsChangeReq : public TKelPacket {
 public:
  explicit TMsgGamePicketContentsChangeReq(const std::string& contents);
};

class TMsgGameEquipTitleReq : public TKelPacket {
 public:
  explicit TMsgGameEquipTitleReq(int32_t titleID);
};

// 31140
class TMsgGameStripTitleReq : public TKelPacket {
 public:
  TMsgGameStripTitleReq() : TKelPacket(idTMsgGameStripTitleReq) {}
};

class TMsgGameGuildChangeNameReq : public TKelPacket {
 public:
  TMsgGameGuildChangeNameReq(const std::string& name, bool apply);
};

class TMsgCommFriendProposeReq : public TKelPacket {
 public:
  explicit TMsgCommFriendProposeReq(int32_t charaID);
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
