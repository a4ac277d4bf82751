// Item notices about a character: consumable use, potions, dance items, equipping and taking off
// equipment (also the star-item forms). Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>

#include "protocol/kel_packet.h"
#include "protocol/messages/chara_records.h"

// 31017: the count is the one after the use.
class TMsgGameUseCoItemAns : public TKelPacket {
 public:
  TMsgGameUseCoItemAns(int32_t charaID, uint16_t rc, int32_t itemType, int32_t count);
};

// 21006: H points regained over five seconds.
class TMsgGameGeneralPotionNtf : public TKelPacket {
 public:
  TMsgGameGeneralPotionNtf(int32_t amount, float perSecond);
};

// 42009
class TMsgVMachineUseDanceItemNtf : public TKelPacket {
 public:
  TMsgVMachineUseDanceItemNtf(int32_t charaID, int32_t itemType);
};

// 31045
class TMsgGameEquipBeItemAns : public TKelPacket {
 public:
  TMsgGameEquipBeItemAns(int32_t charaID, const TEquipItemInfo& item);
};

// 31047
class TMsgGameStripBeItemAns : public TKelPacket {
 public:
  TMsgGameStripBeItemAns(int32_t charaID, const TEquipItemInfo& item);
};

// 21094
class TMsgGameEquipByulBeItemAns : public TKelPacket {
 public:
  TMsgGameEquipByulBeItemAns(int16_t ec, int32_t charaID, const TEquipItemInfo& item);
};

// 21096
class TMsgGameStripByulBeItemAns : public TKelPacket {
 public:
  TMsgGameStripByulBeItemAns(int16_t ec, int32_t charaID, const TEquipItemInfo& item);
};

// 21085
class TMsgGameIdTagBackgroundChangeNtf : public TKelPacket {
 public:
  TMsgGameIdTagBackgroundChangeNtf(int32_t charaID, int32_t tagType);
};
