// Movement, posture and social notices about a character: steps, sitting and standing, titles
// and the club name. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "base/points.h"
#include "protocol/kel_packet.h"

// 31189: the character's last move order.
class TMsgGameMoveExNtf : public TKelPacket {
 public:
  TMsgGameMoveExNtf(int32_t charaID, TMapPoint point, const TNextPoint& next);
};

// 31117: secondPosture for the sitting posture 6.
class TMsgGameCharSitResultNtf : public TKelPacket {
 public:
  TMsgGameCharSitResultNtf(int32_t charaID, TMapPoint point, bool secondPosture, uint16_t rc);
};

// 31118
class TMsgGameCharStandNtf : public TKelPacket {
 public:
  explicit TMsgGameCharStandNtf(int32_t charaID);
};

// 31139
class TMsgGameEquipTitleAns : public TKelPacket {
 public:
  TMsgGameEquipTitleAns(uint16_t rc, int32_t charaID, int32_t titleID);
};

// 31141: names the title being taken off.
class TMsgGameStripTitleAns : public TKelPacket {
 public:
  TMsgGameStripTitleAns(uint16_t rc, int32_t charaID, int32_t titleID);
};

// 31192
class TMsgGameGuildChangeNameNtf : public TKelPacket {
 public:
  TMsgGameGuildChangeNameNtf(int32_t charaID, const std::string& nick);
};
