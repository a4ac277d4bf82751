// The messages only the operator commands send: items handed out (31213, 21001), the developer's
// test notices (31133 effect, 31229 passive effect, 31163 erase object) and the attraction entry
// test sequence. Built from
// plain values, immutable afterwards.
#pragma once

#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/messages/item_line.h"

// 31213: RC 1, the items got, then two zero Int32s.
class TMsgGameGetItemNtf : public TKelPacket {
 public:
  explicit TMsgGameGetItemNtf(const std::vector<TItemLine>& items);
};

// 21001: the items to show, without anything else.
class TMsgGameUpdateItemNtf : public TKelPacket {
 public:
  explicit TMsgGameUpdateItemNtf(const std::vector<TItemLine>& items);
};

// 31133
class TMsgGameEffectNtf : public TKelPacket {
 public:
  TMsgGameEffectNtf(int32_t effect, int32_t charaID, int32_t value);
};

// 31229
class TMsgGamePassiveEffectNtf : public TKelPacket {
 public:
  TMsgGamePassiveEffectNtf(uint8_t effect, int32_t value);
};

// Who the attraction entry test shows: the caller alone, in a test room of one team.
struct TAttractionTestChara {
  int32_t ID = 0;
  std::string Name;
  uint8_t Sex = 0;
  uint8_t Grade = 0;
  uint8_t WeaponType = 0;
  int32_t TelNumber = 0;
  uint16_t X = 0, Y = 0;
  int32_t HP = 0, MaxHP = 0;
};

// 21012 (empty), 31203, 31157 (the test room's episode information), 30420, 31204, in that order.
std::vector<IKelPacket> AttractionEntryTestSequence(const TAttractionTestChara& chara);
