// The messages of NPC talk, dialogs, shops and skill shops, NPCs appearing on a field, and the
// character notices that NPC scripts send (grade, money, experience). Built from plain values,
// immutable afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"

// One 12-byte item line of the NPC messages: the item code (category in the high byte) and the
// amount (an equipment item's ID, or a count in the low 32 bits).
struct TNpcItemLine {
  uint32_t Code = 0;
  int64_t Value = 0;
  bool operator==(const TNpcItemLine&) const = default;
};

struct TNpcSaleLine {
  uint32_t Code = 0;  // item type with its category in the high byte
  int64_t Price = 0;
};

struct TNpcSkillSaleLine {
  int32_t IdAtk = 0;
  int64_t Price = 0;
  bool CanLearn = false;
};

// 21033
class TMsgGameNpcDialogExResponseNtf : public TKelPacket {
 public:
  TMsgGameNpcDialogExResponseNtf(int32_t npcID, int32_t dialogID, int32_t cutInType, const std::string& text,
                                 const std::vector<std::string>& selections, int32_t timeOut,
                                 int32_t choiceOnTimeOut, int32_t showCloseButton, int32_t enableBgFrameClick);
};

// 31038: 1 answer taken, 2 sell window, 3 crystal window, 9/10/11 stone windows.
class TMsgGameNpcDialogEventNtf : public TKelPacket {
 public:
  TMsgGameNpcDialogEventNtf(int32_t npcID, int32_t event);
};

// 31039
class TMsgGameNpcDialogSaleListNtf : public TKelPacket {
 public:
  TMsgGameNpcDialogSaleListNtf(int32_t npcID, const std::vector<TNpcSaleLine>& lines);
};

// 31227
class TMsgGameNpcDialogSaleSkillListNtf : public TKelPacket {
 public:
  TMsgGameNpcDialogSaleSkillListNtf(int32_t npcID, const std::vector<TNpcSkillSaleLine>& lines);
};

// 31040
class TMsgGameNpcActionEndNtf : public TKelPacket {
 public:
  TMsgGameNpcActionEndNtf();
};

// 31041: three lines per side are always written; more than three are cut to three.
class TMsgGameNpcItemExchangeNtf : public TKelPacket {
 public:
  TMsgGameNpcItemExchangeNtf(const std::vector<TNpcItemLine>& given, const std::vector<TNpcItemLine>& received);
};

// 31042
class TMsgGameNpcCreateNtf : public TKelPacket {
 public:
  TMsgGameNpcCreateNtf(int32_t npcID, int32_t shellID, uint16_t x, uint16_t y, int32_t dir);
};

// 31043
class TMsgGameNpcDeleteNtf : public TKelPacket {
 public:
  explicit TMsgGameNpcDeleteNtf(int32_t npcID);
};

// 31063
class TMsgGameEpisodePlayResumeNtf : public TKelPacket {
 public:
  TMsgGameEpisodePlayResumeNtf();
};

// 31030: always RC 1; the 20 lines after processing.
class TMsgGameNpcBuyAns : public TKelPacket {
 public:
  TMsgGameNpcBuyAns(const std::vector<TNpcItemLine>& lines, int64_t totalPaid);
};

// 31032
class TMsgGameNpcSellPriceAns : public TKelPacket {
 public:
  TMsgGameNpcSellPriceAns(int32_t itemCode, int64_t price);
};

// 31034
class TMsgGameNpcSellAns : public TKelPacket {
 public:
  TMsgGameNpcSellAns(int64_t totalReceived, const std::vector<TNpcItemLine>& processed);
};

// 31224
class TMsgGameNpcBuySkillAns : public TKelPacket {
 public:
  TMsgGameNpcBuySkillAns(uint16_t rc, const std::vector<int32_t>& learned, int64_t totalPaid);
};

// 31226: a failure repeats the requested type in both type fields.
class TMsgGameSkillLevelUpAns : public TKelPacket {
 public:
  TMsgGameSkillLevelUpAns(uint16_t rc, int32_t skillType, int32_t newSkillType, bool success);
};

// 31102
class TMsgGameUpdateHandMoneyNtf : public TKelPacket {
 public:
  explicit TMsgGameUpdateHandMoneyNtf(int64_t amount);
};

// Reading and writing the 20 item lines of the buy and sell requests and answers.
constexpr int kNpcTradeLines = 20;
void WriteNpcItemLine(TKelPacket& packet, const TNpcItemLine& line);
