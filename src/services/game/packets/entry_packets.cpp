/*
 * Writes the entry, field and warp notices of the school service; most copy the character's
 * current values, while the promotion block and the fixed code table are constants the client
 * expects. The full-state notice combines the shared writers from chara_records with its own
 * inventory lists.
 */
#include "services/game/packets/entry_packets.h"

#include "services/game/packets/chara_records.h"
#include "world/chara.h"
#include "world/field.h"

TMsgGotoSvrNtf::TMsgGotoSvrNtf(uint32_t address, uint16_t port) : TKelPacket(21008) {
  // The address's bits are passed unchanged as a signed Int32, then the port and two 0xCC bytes
  // fill eight bytes.
  WriteInt32(int32_t(address));
  WriteWord(port);
  FillBuffer(0xCC, 2);
}

TMsgGameCharInfoNtf::TMsgGameCharInfoNtf(const TChara& chara) : TKelPacket(31058) {
  WriteInt32(1);
  WriteCharPlayInfo(*this, chara);

  // Each inventory list is a Word count followed by its entries; the count is cast to 16 bits, so
  // it covers at most 65535 items.
  WriteWord(uint16_t(chara.BeItemList.Count()));
  for (const auto& item : chara.BeItemList.Items()) {
    WriteInt64(item->ID);
    WriteInt32(item->GetItemType());
    WriteReinforceSlot(*this, item->ReinforceSlot);
  }
  WriteWord(uint16_t(chara.CoItemList.Count()));
  for (const auto& item : chara.CoItemList.Items()) {
    WriteInt32(item->GetItemType());
    WriteInt32(item->Count);
  }
  // A Word 0 follows the CoItemList entries, and another follows the EnItemList entries.
  WriteWord(0);
  WriteWord(uint16_t(chara.EnItemList.Count()));
  for (const auto& item : chara.EnItemList.Items()) {
    WriteInt32(item->GetItemType());
    WriteInt32(item->Count);
  }
  WriteWord(0);
  WriteWord(uint16_t(chara.StarBeItemList.Count()));
  for (const auto& item : chara.StarBeItemList.Items()) {
    WriteInt64(item->ID);
    WriteInt32(item->GetItemType());
    WriteInt32(item->Count);
    WriteLongBool(item->Use());
    WriteInt32(int32_t(item->RemainTimeInSecond()));
    WriteReinforceSlot(*this, item->ReinforceSlot);
  }

  // A fixed table the client keeps: seven (code, value) pairs.
  static constexpr int32_t kFixedCodes[] = {4200, 4210, 6201, 6202, 6203, 6204, 6205};
  // The count must equal the seven entries of kFixedCodes.
  WriteWord(7);
  for (int32_t code : kFixedCodes) {
    WriteInt32(code);
    WriteInt32(2002191);
  }
  for (int i = 0; i < 9; ++i) WriteInt32(0);
  WriteCharByulItemEffectInfo(*this, chara);
  WriteInt32(5);
  WriteInt32(0);
  WritePoint(chara.Dir());
}

TMsgGamePromoteInfoNtf::TMsgGamePromoteInfoNtf(const TChara& chara) : TKelPacket(31154) {
  WriteInt32(chara.ID);
  WriteWord(9);
  for (int i = 0; i < 9; ++i) WriteWord(0);
  WriteWord(2);
  for (int i = 0; i < 9; ++i) WriteWord(0);
  // Fourteen Int32 values follow the two Word-counted runs of nine zeros.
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

TMsgGameMoveIntervalNtf::TMsgGameMoveIntervalNtf(const TChara& chara) : TKelPacket(31188) {
  WriteInt32(chara.MoveInterval);
}

TMsgGameFieldInfoDoneNtf::TMsgGameFieldInfoDoneNtf(const TField* field) : TKelPacket(31062) {
  // Without a field the four ID bytes are 0xCC, so the body length does not change.
  if (field) WriteInt32(field->ID());
  else FillBuffer(0xCC, 4);
}

TMsgGameSchoolInfoNtf::TMsgGameSchoolInfoNtf(int32_t schoolID) : TKelPacket(21092) {
  WriteInt32(schoolID);
}

TMsgGameWarpResultNtf::TMsgGameWarpResultNtf(const TChara& chara) : TKelPacket(31080) {
  // A character with no field reports field ID 0.
  WriteInt32(chara.Field ? chara.Field->ID() : 0);
  WriteMapPoint(chara.Point());
}

TMsgGameRevivalCharSchoolAns::TMsgGameRevivalCharSchoolAns(uint16_t rc) : TKelPacket(31056) {
  WriteRC(rc);
}

TMsgGamePosCorrectNtf::TMsgGamePosCorrectNtf(const TChara& chara) : TKelPacket(31007) {
  WriteInt32(chara.ID);
  WriteInt32(3);
  WriteMapPoint(chara.Point());
}
