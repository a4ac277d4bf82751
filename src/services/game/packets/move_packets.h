// Movement, posture and social notices that the world model sends about a character: steps,
// sitting and standing, titles and the club name. Built under the global lock, immutable
// afterwards.
#pragma once

#include "net/kel_packet.h"

class TChara;

// 31189: the character's last move order.
class TMsgGameMoveExNtf : public TKelPacket {
 public:
  explicit TMsgGameMoveExNtf(const TChara& chara);
};

// 31117
class TMsgGameCharSitResultNtf : public TKelPacket {
 public:
  TMsgGameCharSitResultNtf(const TChara& chara, uint16_t rc);
};

// 31118
class TMsgGameCharStandNtf : public TKelPacket {
 public:
  explicit TMsgGameCharStandNtf(const TChara& chara);
};

// 31139
class TMsgGameEquipTitleAns : public TKelPacket {
 public:
  TMsgGameEquipTitleAns(uint16_t rc, const TChara& chara);
};

// 31141
class TMsgGameStripTitleAns : public TKelPacket {
 public:
  TMsgGameStripTitleAns(uint16_t rc, const TChara& chara);
};

// 31192
class TMsgGameGuildChangeNameNtf : public TKelPacket {
 public:
  explicit TMsgGameGuildChangeNameNtf(const TChara& chara);
};
