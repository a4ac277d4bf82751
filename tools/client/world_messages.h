// The client's side of the school and community services: the requests it sends after the
// login service has let it join (entering, loading, walking, posture, chat, name tag, titles,
// club name, community entry and echo) and readers of the notices it receives.
// Plain message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/frame_client.h"
#include "client/login_messages.h"
#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"
#include "base/points.h"

namespace client {

// Message IDs the world client waits for.
namespace WorldMsg {
constexpr uint16_t kTimeNtf = 20006;
constexpr uint16_t kWorldTimeNtf = 20005;
constexpr uint16_t kEnterScsNtf = 21010;
constexpr uint16_t kFieldLoadingStartNtf = 31066;
constexpr uint16_t kFieldInfoDoneNtf = 31062;
constexpr uint16_t kCharInfoNtf = 31058;
constexpr uint16_t kOtherCharInfoNtf = 31048;
constexpr uint16_t kOtherCharDisappearNtf = 31049;
constexpr uint16_t kMoveExNtf = 31189;
constexpr uint16_t kChatNtf = 31075;
constexpr uint16_t kCharSitResultNtf = 31117;
constexpr uint16_t kCharStandNtf = 31118;
constexpr uint16_t kEquipTitleAns = 31139;
constexpr uint16_t kStripTitleAns = 31141;
constexpr uint16_t kGuildChangeNameNtf = 31192;
constexpr uint16_t kMoveIntervalNtf = 31188;
constexpr uint16_t kTransJoinCmsAns = 30212;
constexpr uint16_t kCommEchoNtf = 30553;
}  // namespace WorldMsg

// 21009, on the school and the community service.
class TMsgEnterSvrReq : public TKelPacket {
 public:
  TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey);
};

// 31067
class TMsgGameFieldLoadingDoneReq : public TKelPacket {
 public:
  TMsgGameFieldLoadingDoneReq() : TKelPacket(31067) {}
};

// 20006
class TMsgTimeReq : public TKelPacket {
 public:
  TMsgTimeReq() : TKelPacket(20006) {}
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
  TMsgGameCharStandReq() : TKelPacket(31118) {}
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
  TMsgGameStripTitleReq() : TKelPacket(31140) {}
};

// 31180
class TMsgGameGuildChangeNameReq : public TKelPacket {
 public:
  TMsgGameGuildChangeNameReq(const std::string& name, bool apply);
};

// 30504
class TMsgCommFriendProposeReq : public TKelPacket {
 public:
  explicit TMsgCommFriendProposeReq(int32_t charaID) : TKelPacket(30504) { WriteInt32(charaID); }
};

// 30553
class TMsgCommEchoReq : public TKelPacket {
 public:
  TMsgCommEchoReq() : TKelPacket(30553) {}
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

}  // namespace client
