// Messages of the hair dresser, the lockers and the vending machines: their entry notices,
// answers and the contents a client is shown. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"

// One style of the hair dresser with its price.
struct THairStyleOffer {
  int32_t Hair = 0;
  int64_t Price = 0;
};

// 21101
class TMsgGameEnterHairShopNtf : public TKelPacket {
 public:
  explicit TMsgGameEnterHairShopNtf(const std::vector<THairStyleOffer>& styles);
};

// 21105: EC 0 with the price paid, or an error code with price 0.
class TMsgGameChangeHairAns : public TKelPacket {
 public:
  TMsgGameChangeHairAns(int16_t ec, int32_t charaID, int32_t sex, int32_t hair, int64_t price);
};

// 21106
class TMsgGameLeaveHairShopNtf : public TKelPacket {
 public:
  TMsgGameLeaveHairShopNtf() : TKelPacket(idTMsgGameLeaveHairShopNtf) {}
};

// 41001: the expiry of lockers 1..5 as Windows file times.
class TMsgLockerEnterNtf : public TKelPacket {
 public:
  explicit TMsgLockerEnterNtf(const std::vector<int64_t>& expiries);
};

// 41002
class TMsgLockerLeaveNtf : public TKelPacket {
 public:
  TMsgLockerLeaveNtf() : TKelPacket(idTMsgLockerLeaveNtf) {}
};

// 41004
class TMsgLockerOpenAns : public TKelPacket {
 public:
  explicit TMsgLockerOpenAns(int32_t index);
};

// A counted entry (consumable or enhancement item) as lists show it: bare type and count.
struct TCountedLine {
  int32_t ItemType = 0;
  int32_t Count = 0;
};

// What a locker holds, each list in its stored order.
struct TLockerItems {
  std::vector<TEquipItemInfo> BeItems;
  std::vector<TCountedLine> CoItems, EnItems;
};

// 41005: equipment (ID, bare type, stones), consumables, enhancement items.
class TMsgLockerItemListNtf : public TKelPacket {
 public:
  TMsgLockerItemListNtf(int32_t index, const TLockerItems& items);
};

// 41008, success or failure. `itemCode` carries the category; `value` is the ID or the count.
class TMsgLockerMoveItemCompleteNtf : public TKelPacket {
 public:
  TMsgLockerMoveItemCompleteNtf(uint16_t rc, int32_t index, uint8_t direction, uint32_t itemCode,
                                int64_t value, const TStoneTypes& stones);
};

// 42001
class TMsgVMachineEnterNtf : public TKelPacket {
 public:
  explicit TMsgVMachineEnterNtf(int32_t subID);
};

struct TVMachineProductInfo {
  bool Secret = false;
  int32_t ItemType = 0;  // bare consumable type
  int64_t Amount = 0;
};

// 42002
class TMsgVMachineProductInfoNtf : public TKelPacket {
 public:
  TMsgVMachineProductInfoNtf(int32_t subID, int64_t price, const std::vector<TVMachineProductInfo>& products,
                             int32_t totalAmount);
};

// 42004: a purchase (rc 1) or not enough money (the other values 0).
class TMsgVMachineBuyAns : public TKelPacket {
 public:
  TMsgVMachineBuyAns(uint16_t rc, int32_t itemType, int32_t amount, int64_t price, int64_t taff,
                     int64_t totalAmount);
};

// 42006
class TMsgVMachineLeaveAns : public TKelPacket {
 public:
  explicit TMsgVMachineLeaveAns(int32_t subID);
};
