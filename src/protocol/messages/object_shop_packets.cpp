/*
 * Encodes the hair dresser, locker and vending machine messages. Lists are written as a 16-bit
 * count followed by fixed-size entries. Vending machine items are given as bare consumable types
 * and get the consumable category added here.
 */
#include "protocol/messages/object_shop_packets.h"

#include "protocol/result_codes.h"

namespace {
constexpr uint32_t kConsumableCategory = 0x3000000;
}  // namespace

TMsgGameEnterHairShopNtf::TMsgGameEnterHairShopNtf(const std::vector<THairStyleOffer>& styles)
    : TKelPacket(idTMsgGameEnterHairShopNtf) {
  // The count is narrowed to 16 bits; each style then takes 12 bytes.
  WriteWord(uint16_t(styles.size()));
  for (const THairStyleOffer& s : styles) {
    WriteInt32(s.Hair);
    WriteInt64(s.Price);
  }
}

TMsgGameChangeHairAns::TMsgGameChangeHairAns(int16_t ec, int32_t charaID, int32_t sex, int32_t hair, int64_t price)
    : TKelPacket(idTMsgGameChangeHairAns) {
  WriteEC(ec);
  WriteInt32(charaID);
  WriteInt32(sex);
  WriteInt32(hair);
  WriteInt64(price);
}

TMsgLockerEnterNtf::TMsgLockerEnterNtf(const std::vector<int64_t>& expiries) : TKelPacket(idTMsgLockerEnterNtf) {
  WriteWord(uint16_t(expiries.size()));
  for (size_t i = 0; i < expiries.size(); ++i) {
    // Lockers are numbered from 1 by position, so five expiries go out as lockers 1 to 5.
    WriteInt32(int32_t(i + 1));
    WriteInt64(expiries[i]);
  }
}

TMsgLockerOpenAns::TMsgLockerOpenAns(int32_t index) : TKelPacket(idTMsgLockerOpenAns) {
  // Always reports success.
  WriteLongBool(true);
  WriteInt32(index);
}

TMsgLockerItemListNtf::TMsgLockerItemListNtf(int32_t index, const TLockerItems& items)
    : TKelPacket(idTMsgLockerItemListNtf) {
  WriteInt32(index);
  WriteWord(uint16_t(items.BeItems.size()));
  for (const TEquipItemInfo& item : items.BeItems) {
    WriteInt64(item.ID);
    WriteInt32(item.ItemType);
    WriteReinforceSlot(*this, item.Stones);
  }
  // Consumables and then enhancement items each get their own count and type/count pairs, in that
  // order.
  for (const auto* list : {&items.CoItems, &items.EnItems}) {
    WriteWord(uint16_t(list->size()));
    for (const TCountedLine& line : *list) {
      WriteInt32(line.ItemType);
      WriteInt32(line.Count);
    }
  }
}

TMsgLockerMoveItemCompleteNtf::TMsgLockerMoveItemCompleteNtf(uint16_t rc, int32_t index, uint8_t direction,
                                                             uint32_t itemCode, int64_t value,
                                                             const TStoneTypes& stones)
    : TKelPacket(idTMsgLockerMoveItemCompleteNtf) {
  WriteRC(rc);
  WriteInt32(index);
  WriteByte(direction);
  // Three zero bytes pad the direction byte to 4 bytes.
  FillBuffer(0, 3);
  WriteInt32(int32_t(itemCode));
  WriteInt64(value);
  WriteReinforceSlot(*this, stones);
}

TMsgVMachineEnterNtf::TMsgVMachineEnterNtf(int32_t subID) : TKelPacket(idTMsgVMachineEnterNtf) {
  WriteWord(uint16_t(subID));
}

TMsgVMachineProductInfoNtf::TMsgVMachineProductInfoNtf(int32_t subID, int64_t price,
                                                       const std::vector<TVMachineProductInfo>& products,
                                                       int32_t totalAmount)
    : TKelPacket(idTMsgVMachineProductInfoNtf) {
  WriteInt32(subID);
  WriteInt64(price);
  WriteWord(uint16_t(products.size()));
  for (const TVMachineProductInfo& p : products) {
    WriteLongBool(p.Secret);
    // Adds the category to the bare type, so type 5 goes out as 0x3000005.
    WriteInt32(int32_t(uint32_t(p.ItemType) + kConsumableCategory));
    WriteInt64(p.Amount);
  }
  WriteInt32(totalAmount);
}

TMsgVMachineBuyAns::TMsgVMachineBuyAns(uint16_t rc, int32_t itemType, int32_t amount, int64_t price, int64_t taff,
                                       int64_t totalAmount)
    : TKelPacket(idTMsgVMachineBuyAns) {
  WriteRC(rc);
  WriteInt32(0);
  // An item code is written only for rc 1; any other rc sends 0.
  WriteInt32(rc == 1 ? int32_t(uint32_t(itemType) + kConsumableCategory) : 0);
  WriteWord(uint16_t(amount));
  WriteWord(0);
  WriteInt32(0);
  WriteInt64(price);
  WriteInt64(taff);
  WriteInt64(totalAmount);
}

TMsgVMachineLeaveAns::TMsgVMachineLeaveAns(int32_t subID) : TKelPacket(idTMsgVMachineLeaveAns) {
  // Always reports success, and the subID is padded to 4 bytes.
  WriteRC(kRcSuccess);
  WriteWord(uint16_t(subID));
  FillBuffer(0xCC, 2);
}
