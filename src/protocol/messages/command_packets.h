// The messages only the operator commands send: items handed out (31213, 21001) and the
// developer's test notices (31133 effect, 31229 passive effect, 31163 erase object). Built from
// plain values, immutable afterwards.
#pragma once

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

// 31163
class TMsgGameEraseObjectNtf : public TKelPacket {
 public:
  explicit TMsgGameEraseObjectNtf(int32_t objectID);
};
