// The requests of NPC talk, shops and skills, each one struct read by the school service and
// written by our client, and our client's readers of the answers and notices it receives.
// Plain structs, message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/packet_reader.h"

// --- Request bodies ---
// 31035
struct TNpcTalkRequest {
  int32_t NpcID = 0;
  bool operator==(const TNpcTalkRequest&) const = default;
};
// 21036: the selection as the dialog numbers it; the client's bit 31 is taken off in reading.
// The quest field closes the body; the school's NPCs have no use for it and take a body without
// it, an episode's dialogs need it.
struct TNpcDialogSelectRequest {
  int32_t ActionID = 0;
  int32_t Selection = 0;
  std::optional<int32_t> QuestID;
  bool operator==(const TNpcDialogSelectRequest&) const = default;
};
// 31029 and 31033: always kNpcTradeLines lines, the unused ones zero.
struct TNpcTradeRequest {
  std::vector<TNpcItemLine> Lines;
  bool operator==(const TNpcTradeRequest&) const = default;
};
// 31031
struct TNpcSellPriceRequest {
  uint32_t ItemCode = 0;
  bool operator==(const TNpcSellPriceRequest&) const = default;
};
// 31223
struct TNpcBuySkillRequest {
  std::vector<int32_t> Types;
  bool operator==(const TNpcBuySkillRequest&) const = default;
};
// 31225
struct TSkillLevelUpRequest {
  int32_t SkillType = 0;
  bool operator==(const TSkillLevelUpRequest&) const = default;
};
// 31228
struct TSkillHotKeySetRequest {
  uint8_t Page = 0, Key = 0;
  int32_t SkillType = 0;
  bool operator==(const TSkillHotKeySetRequest&) const = default;
};

// 31170: the number a special phone call dials.
struct TSpecialPhoneCallRequest {
  int32_t Number = 0;
  bool operator==(const TSpecialPhoneCallRequest&) const = default;
};

TNpcTalkRequest ReadNpcTalkRequest(TPacketReader& reader);
TNpcDialogSelectRequest ReadNpcDialogSelectRequest(TPacketReader& reader);
TNpcTradeRequest ReadNpcTradeRequest(TPacketReader& reader);
TNpcSellPriceRequest ReadNpcSellPriceRequest(TPacketReader& reader);
TNpcBuySkillRequest ReadNpcBuySkillRequest(TPacketReader& reader);
TSkillLevelUpRequest ReadSkillLevelUpRequest(TPacketReader& reader);
TSkillHotKeySetRequest ReadSkillHotKeySetRequest(TPacketReader& reader);
TSpecialPhoneCallRequest ReadSpecialPhoneCallRequest(TPacketReader& reader);

namespace client {

// 31035
class TMsgGameNpcTalkReq : public TKelPacket {
 public:
  explicit TMsgGameNpcTalkReq(int32_t npcID);
};

// 21036: selection 1..n (or 101 for the first), sent with bit 31 set as the game's client does;
// the quest is written as zero when not given.
class TMsgGameNpcDialogSelectReq : public TKelPacket {
 public:
  TMsgGameNpcDialogSelectReq(int32_t dialogID, int32_t selection)
      : TMsgGameNpcDialogSelectReq(TNpcDialogSelectRequest{dialogID, selection, 0}) {}
  explicit TMsgGameNpcDialogSelectReq(const TNpcDialogSelectRequest& rec);
};

// 31040
class TMsgGameNpcTalkEndReq : public TKelPacket {
 public:
  TMsgGameNpcTalkEndReq() : TKelPacket(idTMsgGameNpcTalkEndReq) {}
};

// 31029 and 31033: up to 20 lines, the rest zero.
class TMsgGameNpcBuyReq : public TKelPacket {
 public:
  explicit TMsgGameNpcBuyReq(const std::vector<TNpcItemLine>& lines);
};
class TMsgGameNpcSellReq : public TKelPacket {
 public:
  explicit TMsgGameNpcSellReq(const std::vector<TNpcItemLine>& lines);
};

// 31031
class TMsgGameNpcSellPriceReq : public TKelPacket {
 public:
  explicit TMsgGameNpcSellPriceReq(uint32_t itemCode);
};

// 31223
class TMsgGameNpcBuySkillReq : public TKelPacket {
 public:
  explicit TMsgGameNpcBuySkillReq(const std::vector<int32_t>& types);
};

// 31225
class TMsgGameSkillLevelUpReq : public TKelPacket {
 public:
  explicit TMsgGameSkillLevelUpReq(int32_t skillType);
};

// 31228
class TMsgGameSkillHotKeySetReq : public TKelPacket {
 public:
  TMsgGameSkillHotKeySetReq(uint8_t page, uint8_t key, int32_t skillType);
};

// 31170
class TMsgGameSpecialPhoneCallReq : public TKelPacket {
 public:
  explicit TMsgGameSpecialPhoneCallReq(int32_t number) : TKelPacket(idTMsgGameSpecialPhoneCallReq) { WriteInt32(number); }
};

// 21033
struct TNpcDialogView {
  int32_t NpcID = 0;
  int32_t DialogID = 0;
  int32_t CutIn = 0;
  std::string Text;
  std::vector<std::string> Selections;
};
TNpcDialogView ReadNpcDialog(const TFrame& frame);

// 31039
struct TNpcSaleListView {
  int32_t NpcID = 0;
  std::vector<TNpcSaleLine> Lines;
};
TNpcSaleListView ReadNpcSaleList(const TFrame& frame);

// 31038: (NPC ID, event)
std::pair<int32_t, int32_t> ReadNpcDialogEvent(const TFrame& frame);

// 31042
struct TNpcCreateView {
  int32_t NpcID = 0;
  int32_t ShellID = 0;
  uint16_t X = 0, Y = 0;
  int32_t Dir = 0;
};
TNpcCreateView ReadNpcCreate(const TFrame& frame);

// 31030 and 31034
struct TNpcTradeView {
  std::vector<TNpcItemLine> Lines;
  int64_t Total = 0;
};
TNpcTradeView ReadNpcBuyAns(const TFrame& frame);
TNpcTradeView ReadNpcSellAns(const TFrame& frame);

// 31224
struct TNpcBuySkillView {
  uint16_t RC = 0;
  std::vector<int32_t> Learned;
  int64_t Total = 0;
};
TNpcBuySkillView ReadNpcBuySkillAns(const TFrame& frame);

// 31226
struct TSkillLevelUpView {
  uint16_t RC = 0;
  int32_t SkillType = 0, NewSkillType = 0;
  bool Success = false;
};
TSkillLevelUpView ReadSkillLevelUpAns(const TFrame& frame);

// 31041: (given, received)
std::pair<std::vector<TNpcItemLine>, std::vector<TNpcItemLine>> ReadNpcItemExchange(const TFrame& frame);

}  // namespace client
