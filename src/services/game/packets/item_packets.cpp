/*
 * Writes item use and equipment answers; equip answers end with the item's reinforce slots while
 * strip answers stop after the item type. The Byul forms carry a caller-given EC where the plain
 * forms always report RC 1.
 */
#include "services/game/packets/item_packets.h"

#include "services/game/packets/chara_records.h"
#include "world/chara.h"

TMsgGameUseCoItemAns::TMsgGameUseCoItemAns(const TChara& chara, uint16_t rc, int32_t itemType,
                                           int32_t count)
    : TKelPacket(31017) {
  WriteInt32(chara.ID);
  // The character ID precedes the RC here, unlike the equip answers.
  WriteRC(rc);
  WriteInt32(itemType);
  WriteInt32(count);
}

TMsgGameGeneralPotionNtf::TMsgGameGeneralPotionNtf(int32_t amount, float perSecond)
    : TKelPacket(21006) {
  // The amount is truncated to a Word and padded with two 0xCC bytes so the Single starts on a
  // four-byte boundary.
  WriteWord(uint16_t(amount));
  FillBuffer(0xCC, 2);
  WriteSingle(perSecond);
}

TMsgVMachineUseDanceItemNtf::TMsgVMachineUseDanceItemNtf(const TChara& chara, int32_t itemType)
    : TKelPacket(42009) {
  WriteInt32(chara.ID);
  WriteInt32(itemType);
}

TMsgGameEquipBeItemAns::TMsgGameEquipBeItemAns(const TChara& chara, const TEquippableItem& item)
    : TKelPacket(31045) {
  WriteRC(1);
  WriteInt32(chara.ID);
  // Given a real item, so the ID is always written, never the 0 used for an empty slot.
  WriteBeItemID(*this, &item);
  WriteInt32(item.GetItemType());
  WriteReinforceSlot(*this, item.ReinforceSlot);
}

TMsgGameStripBeItemAns::TMsgGameStripBeItemAns(const TChara& chara, const TEquippableItem& item)
    : TKelPacket(31047) {
  WriteRC(1);
  WriteInt32(chara.ID);
  WriteBeItemID(*this, &item);
  WriteInt32(item.GetItemType());
}

TMsgGameEquipByulBeItemAns::TMsgGameEquipByulBeItemAns(int16_t ec, const TChara& chara,
                                                       const TEquippableItem& item)
    : TKelPacket(21094) {
  WriteEC(ec);
  WriteInt32(chara.ID);
  WriteBeItemID(*this, &item);
  WriteInt32(item.GetItemType());
  WriteReinforceSlot(*this, item.ReinforceSlot);
}

TMsgGameStripByulBeItemAns::TMsgGameStripByulBeItemAns(int16_t ec, const TChara& chara,
                                                       const TEquippableItem& item)
    : TKelPacket(21096) {
  WriteEC(ec);
  WriteInt32(chara.ID);
  WriteBeItemID(*this, &item);
  WriteInt32(item.GetItemType());
}

TMsgGameIdTagBackgroundChangeNtf::TMsgGameIdTagBackgroundChangeNtf(const TChara& chara)
    : TKelPacket(21085) {
  WriteInt32(chara.ID);
  WriteInt32(chara.TagType());
}
