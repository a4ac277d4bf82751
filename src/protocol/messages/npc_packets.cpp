/*
 * Encodes the NPC dialog, shop, skill-sale, exchange and money messages sent to the client. Item
 * amounts go out as an Int32 code and an Int64 value through WriteNpcItemLine. Most variable lists
 * are written as a Word count followed by that many entries, with the count capped at 0xFFFF so it
 * fits. The exchange and buy answers instead use a fixed number of slots padded with empty lines.
 */
#include "protocol/messages/npc_packets.h"

#include <algorithm>

#include "protocol/message_ids.h"
#include "protocol/result_codes.h"

// Each line is 12 bytes: the code narrowed to Int32, then the Int64 value.
void WriteNpcItemLine(TKelPacket& packet, const TNpcItemLine& line) {
  packet.WriteInt32(int32_t(line.Code));
  packet.WriteInt64(line.Value);
}

TMsgGameNpcDialogExResponseNtf::TMsgGameNpcDialogExResponseNtf(
    int32_t npcID, int32_t dialogID, int32_t cutInType, const std::string& text,
    const std::vector<std::string>& selections, int32_t timeOut, int32_t choiceOnTimeOut,
    int32_t showCloseButton, int32_t enableBgFrameClick)
    : TKelPacket(idTMsgGameNpcDialogExResponseNtf) {
  WriteInt32(npcID);
  WriteInt32(dialogID);
  WriteInt32(cutInType);
  WriteWStrWithLen(text);
  // Caps the count at 0xFFFF so the Word count and the number of strings written always agree.
  // With 70000 selections, only the first 65535 are sent.
  size_t count = std::min<size_t>(selections.size(), 0xFFFF);
  WriteWord(uint16_t(count));
  for (size_t i = 0; i < count; ++i) WriteWStrWithLen(selections[i]);
  WriteInt32(timeOut);
  WriteInt32(choiceOnTimeOut);
  WriteInt32(showCloseButton);
  WriteInt32(enableBgFrameClick);
}

TMsgGameNpcDialogEventNtf::TMsgGameNpcDialogEventNtf(int32_t npcID, int32_t event)
    : TKelPacket(idTMsgGameNpcDialogEventNtf) {
  WriteInt32(npcID);
  WriteInt32(event);
}

TMsgGameNpcDialogSaleListNtf::TMsgGameNpcDialogSaleListNtf(int32_t npcID, const std::vector<TNpcSaleLine>& lines)
    : TKelPacket(idTMsgGameNpcDialogSaleListNtf) {
  WriteInt32(npcID);
  size_t count = std::min<size_t>(lines.size(), 0xFFFF);
  WriteWord(uint16_t(count));
  for (size_t i = 0; i < count; ++i) {
    WriteInt32(int32_t(lines[i].Code));
    WriteInt64(lines[i].Price);
  }
}

TMsgGameNpcDialogSaleSkillListNtf::TMsgGameNpcDialogSaleSkillListNtf(int32_t npcID,
                                                                     const std::vector<TNpcSkillSaleLine>& lines)
    : TKelPacket(idTMsgGameNpcDialogSaleSkillListNtf) {
  WriteInt32(npcID);
  size_t count = std::min<size_t>(lines.size(), 0xFFFF);
  WriteWord(uint16_t(count));
  for (size_t i = 0; i < count; ++i) {
    WriteInt32(lines[i].IdAtk);
    WriteInt64(lines[i].Price);
    WriteLongBool(lines[i].CanLearn);
  }
}

TMsgGameNpcActionEndNtf::TMsgGameNpcActionEndNtf() : TKelPacket(idTMsgGameNpcActionEndNtf) {}

TMsgGameNpcItemExchangeNtf::TMsgGameNpcItemExchangeNtf(const std::vector<TNpcItemLine>& given,
                                                       const std::vector<TNpcItemLine>& received)
    : TKelPacket(idTMsgGameNpcItemExchangeNtf) {
  constexpr size_t kLines = 3;
  for (const auto* side : {&given, &received}) {
    for (size_t i = 0; i < kLines; ++i) WriteNpcItemLine(*this, i < side->size() ? (*side)[i] : TNpcItemLine{});
  }
  WriteByte(uint8_t(std::min(given.size(), kLines)));
  WriteByte(uint8_t(std::min(received.size(), kLines)));
  // Four 0xCC fill bytes, a zero Word and an Int32 2 close the body.
  FillBuffer(0xCC, 4);
  WriteWord(0);
  WriteInt32(2);
}

TMsgGameNpcCreateNtf::TMsgGameNpcCreateNtf(int32_t npcID, int32_t shellID, uint16_t x, uint16_t y, int32_t dir)
    : TKelPacket(idTMsgGameNpcCreateNtf) {
  WriteInt32(npcID);
  WriteInt32(shellID);
  WriteWord(x);
  WriteWord(y);
  WriteInt32(dir);
  // Three 0xCC fill bytes end the body after the direction.
  FillBuffer(0xCC, 3);
}

TMsgGameNpcDeleteNtf::TMsgGameNpcDeleteNtf(int32_t npcID) : TKelPacket(idTMsgGameNpcDeleteNtf) { WriteInt32(npcID); }

TMsgGameEpisodePlayResumeNtf::TMsgGameEpisodePlayResumeNtf() : TKelPacket(idTMsgGameEpisodePlayResumeNtf) {}

TMsgGameNpcBuyAns::TMsgGameNpcBuyAns(const std::vector<TNpcItemLine>& lines, int64_t totalPaid)
    : TKelPacket(idTMsgGameNpcBuyAns) {
  // The result is always kRcSuccess. The kNpcTradeLines slots follow, padded with empty lines when
  // fewer are given, then the total.
  WriteRC(kRcSuccess);
  for (size_t i = 0; i < kNpcTradeLines; ++i) WriteNpcItemLine(*this, i < lines.size() ? lines[i] : TNpcItemLine{});
  WriteInt64(totalPaid);
}

TMsgGameNpcSellPriceAns::TMsgGameNpcSellPriceAns(int32_t itemCode, int64_t price)
    : TKelPacket(idTMsgGameNpcSellPriceAns) {
  WriteInt32(itemCode);
  WriteInt64(price);
}

TMsgGameNpcSellAns::TMsgGameNpcSellAns(int64_t totalReceived, const std::vector<TNpcItemLine>& processed)
    : TKelPacket(idTMsgGameNpcSellAns) {
  WriteInt64(totalReceived);
  // Writes every processed line after the Word count, then a closing Int32 1.
  WriteWord(uint16_t(processed.size()));
  for (const auto& line : processed) WriteNpcItemLine(*this, line);
  WriteInt32(1);
}

TMsgGameNpcBuySkillAns::TMsgGameNpcBuySkillAns(uint16_t rc, const std::vector<int32_t>& learned, int64_t totalPaid)
    : TKelPacket(idTMsgGameNpcBuySkillAns) {
  WriteRC(rc);
  size_t count = std::min<size_t>(learned.size(), 0xFFFF);
  WriteWord(uint16_t(count));
  for (size_t i = 0; i < count; ++i) WriteInt32(learned[i]);
  WriteInt64(totalPaid);
}

TMsgGameSkillLevelUpAns::TMsgGameSkillLevelUpAns(uint16_t rc, int32_t skillType, int32_t newSkillType, bool success)
    : TKelPacket(idTMsgGameSkillLevelUpAns) {
  WriteRC(rc);
  WriteInt32(skillType);
  WriteInt32(newSkillType);
  // The success flag is sent as an Int32, 1 or 0.
  WriteInt32(success ? 1 : 0);
}

TMsgGameUpdateHandMoneyNtf::TMsgGameUpdateHandMoneyNtf(int64_t amount) : TKelPacket(idTMsgGameUpdateHandMoneyNtf) {
  WriteInt64(amount);
}

