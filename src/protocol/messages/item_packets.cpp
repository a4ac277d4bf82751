/*
 * Builds the bodies of the item notices declared in item_packets.h by writing fields in a fixed
 * wire order after the message ID set in the base constructor. The plain equip and strip answers
 * always report success. The star-item forms write an error code supplied by the caller instead,
 * but otherwise use the same layout.
 */
#include "protocol/messages/item_packets.h"

#include "protocol/message_ids.h"
#include "protocol/result_codes.h"

TMsgGameUseCoItemAns::TMsgGameUseCoItemAns(int32_t charaID, uint16_t rc, int32_t itemType, int32_t count)
    : TKelPacket(idTMsgGameUseCoItemAns) {
  WriteInt32(charaID);
  WriteRC(rc);
  WriteInt32(itemType);
  WriteInt32(count);
}

TMsgGameGeneralPotionNtf::TMsgGameGeneralPotionNtf(int32_t amount, float perSecond) : TKelPacket(idTMsgGameGeneralPotionNtf) {
  // The amount is cut to 16 bits. Two padding bytes then place the float at offset 4.
  WriteWord(uint16_t(amount));
  FillBuffer(0xCC, 2);
  WriteSingle(perSecond);
}

TMsgVMachineUseDanceItemNtf::TMsgVMachineUseDanceItemNtf(int32_t charaID, int32_t itemType)
    : TKelPacket(idTMsgVMachineUseDanceItemNtf) {
  WriteInt32(charaID);
  WriteInt32(itemType);
}

TMsgGameEquipBeItemAns::TMsgGameEquipBeItemAns(int32_t charaID, const TEquipItemInfo& item)
    : TKelPacket(idTMsgGameEquipBeItemAns) {
  WriteRC(kRcSuccess);
  WriteInt32(charaID);
  WriteInt64(item.ID);
  WriteInt32(item.ItemType);
  // Only the equip answers end with the reinforce slot. The strip answers stop after the item
  // type.
  WriteReinforceSlot(*this, item.Stones);
}

TMsgGameStripBeItemAns::TMsgGameStripBeItemAns(int32_t charaID, const TEquipItemInfo& item)
    : TKelPacket(idTMsgGameStripBeItemAns) {
  WriteRC(kRcSuccess);
  WriteInt32(charaID);
  WriteInt64(item.ID);
  WriteInt32(item.ItemType);
}

TMsgGameEquipByulBeItemAns::TMsgGameEquipByulBeItemAns(int16_t ec, int32_t charaID, const TEquipItemInfo& item)
    : TKelPacket(idTMsgGameEquipByulBeItemAns) {
  // The caller's error code takes the place of the fixed success RC of the plain equip answer.
  WriteEC(ec);
  WriteInt32(charaID);
  WriteInt64(item.ID);
  WriteInt32(item.ItemType);
  WriteReinforceSlot(*this, item.Stones);
}

TMsgGameStripByulBeItemAns::TMsgGameStripByulBeItemAns(int16_t ec, int32_t charaID, const TEquipItemInfo& item)
    : TKelPacket(idTMsgGameStripByulBeItemAns) {
  WriteEC(ec);
  WriteInt32(charaID);
  WriteInt64(item.ID);
  WriteInt32(item.ItemType);
}

TMsgGameIdTagBackgroundChangeNtf::TMsgGameIdTagBackgroundChangeNtf(int32_t charaID, int32_t tagType)
    : TKelPacket(idTMsgGameIdTagBackgroundChangeNtf) {
  WriteInt32(charaID);
  WriteInt32(tagType);
}
