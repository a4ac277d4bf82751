#include "protocol/messages/entry_packets.h"

#include "protocol/message_ids.h"

#include "protocol/messages/chara_records.h"

// Builds the entry and field-loading messages. Most write one or a few fixed-width values. The
// character's own state writes its play state and then the inventories as lists, each led by a
// 16-bit count, followed by a fixed code table, the decoration effect and the facing.
TMsgGotoSvrNtf::TMsgGotoSvrNtf(uint32_t address, uint16_t port) : TKelPacket(idTMsgGotoSvrNtf) {
  // The address is written as its raw 32 bits; the cast keeps the bit pattern.
  WriteInt32(int32_t(address));
  WriteWord(port);
  // Two bytes of 0xCC after the 16-bit port make the record 8 bytes.
  FillBuffer(0xCC, 2);
}

TMsgGameCharInfoNtf::TMsgGameCharInfoNtf(const TCharPlayInfo& play, const TInventoryInfo& items,
                                         const TCharByulItemEffectInfo& effect, TPoint dir)
    : TKelPacket(idTMsgGameCharInfoNtf) {
  WriteInt32(1);
  WriteCharPlayInfo(*this, play);

  // Each list's count is its size taken as 16 bits.
  WriteWord(uint16_t(items.BeItems.size()));
  for (const TEquipItemInfo& item : items.BeItems) {
    WriteInt64(item.ID);
    WriteInt32(item.ItemType);
    WriteReinforceSlot(*this, item.Stones);
  }
  WriteWord(uint16_t(items.CoItems.size()));
  for (const TCountedItemInfo& item : items.CoItems) {
    WriteInt32(item.ItemType);
    WriteInt32(item.Count);
  }
  // An empty list, count 0, sits between the consumables and the enhancement items, and another
  // sits between the enhancement and star items.
  WriteWord(0);
  WriteWord(uint16_t(items.EnItems.size()));
  for (const TCountedItemInfo& item : items.EnItems) {
    WriteInt32(item.ItemType);
    WriteInt32(item.Count);
  }
  WriteWord(0);
  WriteWord(uint16_t(items.StarItems.size()));
  for (const TStarItemInfo& item : items.StarItems) {
    WriteInt64(item.ID);
    WriteInt32(item.ItemType);
    WriteInt32(item.Count);
    WriteLongBool(item.Use);
    WriteInt32(item.RemainSeconds);
    WriteReinforceSlot(*this, item.Stones);
  }

  // A fixed table the client keeps: seven (code, value) pairs.
  static constexpr int32_t kFixedCodes[] = {4200, 4210, 6201, 6202, 6203, 6204, 6205};
  // The count 7 matches the seven entries of kFixedCodes, and every entry carries the same value.
  WriteWord(7);
  for (int32_t code : kFixedCodes) {
    WriteInt32(code);
    WriteInt32(2002191);
  }
  // Nine zero Int32s come between the code table and the decoration effect.
  for (int i = 0; i < 9; ++i) WriteInt32(0);
  WriteCharByulItemEffectInfo(*this, effect);
  WriteInt32(5);
  WriteInt32(0);
  WritePoint(dir);
}

TMsgGamePromoteInfoNtf::TMsgGamePromoteInfoNtf(int32_t charaID) : TKelPacket(idTMsgGamePromoteInfoNtf) {
  WriteInt32(charaID);
  // Two blocks of nine zero words follow, led by the words 9 and 2. Then come the 14 fixed rates
  // and a six-entry code table in which every entry carries 10000 and -1.
  WriteWord(9);
  for (int i = 0; i < 9; ++i) WriteWord(0);
  WriteWord(2);
  for (int i = 0; i < 9; ++i) WriteWord(0);
  static constexpr int32_t kRates[] = {95, 90, 85, 80, 75, 70, 66, 62, 58, 54, 50, 45, 0, 80};
  for (int32_t rate : kRates) WriteInt32(rate);
  static constexpr int32_t kCodes[] = {33, 44, 34, 31, 71, 56};
  WriteWord(6);
  for (int32_t code : kCodes) {
    WriteInt32(code);
    WriteInt32(10000);
    WriteInt32(-1);
  }
  WriteInt32(0);
  WriteInt32(0);
}

TMsgGameMoveIntervalNtf::TMsgGameMoveIntervalNtf(int32_t interval) : TKelPacket(idTMsgGameMoveIntervalNtf) {
  WriteInt32(interval);
}

TMsgGameFieldInfoDoneNtf::TMsgGameFieldInfoDoneNtf(std::optional<int32_t> fieldID) : TKelPacket(idTMsgGameFieldInfoDoneNtf) {
  if (fieldID) WriteInt32(*fieldID);
  else FillBuffer(0xCC, 4);
}

TMsgGameSchoolInfoNtf::TMsgGameSchoolInfoNtf(int32_t schoolID) : TKelPacket(idTMsgGameSchoolInfoNtf) {
  WriteInt32(schoolID);
}

TMsgGameWarpResultNtf::TMsgGameWarpResultNtf(int32_t fieldID, TMapPoint point) : TKelPacket(idTMsgGameWarpResultNtf) {
  WriteInt32(fieldID);
  WriteMapPoint(point);
}

TMsgGameRevivalCharSchoolAns::TMsgGameRevivalCharSchoolAns(uint16_t rc) : TKelPacket(idTMsgGameRevivalCharSchoolAns) {
  WriteRC(rc);
}

TMsgGamePosCorrectNtf::TMsgGamePosCorrectNtf(int32_t charaID, TMapPoint point) : TKelPacket(idTMsgGamePosCorrectNtf) {
  WriteInt32(charaID);
  // The constant 3 is written between the ID and the cell.
  WriteInt32(3);
  WriteMapPoint(point);
}
