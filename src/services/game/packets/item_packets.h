// Item notices that the world model sends about a character: consumable use, potions, dance
// items, equipping and taking off equipment (also the star-item forms). Built under the global
// lock, immutable afterwards.
#pragma once

#include "net/kel_packet.h"

class TChara;
class TEquippableItem;

// 31017: the count is the one after the use.
class TMsgGameUseCoItemAns : public TKelPacket {
 public:
  TMsgGameUseCoItemAns(const TChara& chara, uint16_t rc, int32_t itemType, int32_t count);
};

// 21006: H points regained over five seconds.
class TMsgGameGeneralPotionNtf : public TKelPacket {
 public:
  TMsgGameGeneralPotionNtf(int32_t amount, float perSecond);
};

// 42009
class TMsgVMachineUseDanceItemNtf : public TKelPacket {
 public:
  TMsgVMachineUseDanceItemNtf(const TChara& chara, int32_t itemType);
};

// 31045
class TMsgGameEquipBeItemAns : public TKelPacket {
 public:
  TMsgGameEquipBeItemAns(const TChara& chara, const TEquippableItem& item);
};

// 31047
class TMsgGameStripBeItemAns : public TKelPacket {
 public:
  TMsgGameStripBeItemAns(const TChara& chara, const TEquippableItem& item);
};

// 21094
class TMsgGameEquipByulBeItemAns : public TKelPacket {
 public:
  TMsgGameEquipByulBeItemAns(int16_t ec, const TChara& chara, const TEquippableItem& item);
};

// 21096
class TMsgGameStripByulBeItemAns : public TKelPacket {
 public:
  TMsgGameStripByulBeItemAns(int16_t ec, const TChara& chara, const TEquippableItem& item);
};

// 21085
class TMsgGameIdTagBackgroundChangeNtf : public TKelPacket {
 public:
  explicit TMsgGameIdTagBackgroundChangeNtf(const TChara& chara);
};
