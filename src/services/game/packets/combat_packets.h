// Combat-side notices that the world model sends: HP, regeneration, charge points, level and
// weapon-skill ups, and the monster notices of the area-of-interest grid. Built under the global
// lock, immutable afterwards.
#pragma once

#include "net/kel_packet.h"

class TChara;
class TMonster;

// 31004
class TMsgGameUpdateChargePointNtf : public TKelPacket {
 public:
  explicit TMsgGameUpdateChargePointNtf(const TChara& chara);
};

// 21005
class TMsgGameSetHpNtf : public TKelPacket {
 public:
  explicit TMsgGameSetHpNtf(const TChara& chara);
};

// 21003
class TMsgGameStartRegainNtf : public TKelPacket {
 public:
  explicit TMsgGameStartRegainNtf(float perSecond);
};

// 21004
class TMsgGameStopRegainNtf : public TKelPacket {
 public:
  TMsgGameStopRegainNtf() : TKelPacket(21004) {}
};

// 31088
class TMsgGameCharLvUpNtf : public TKelPacket {
 public:
  explicit TMsgGameCharLvUpNtf(const TChara& chara);
};

// 21109
class TMsgGameHuntCharLvUpNtf : public TKelPacket {
 public:
  explicit TMsgGameHuntCharLvUpNtf(const TChara& chara);
};

// 31214: for the weapon type of the equipped weapon.
class TMsgGameCharDexLvUpNtf : public TKelPacket {
 public:
  TMsgGameCharDexLvUpNtf(const TChara& chara, int weaponType);
};

// 31081
class TMsgGameMonMoveNtf : public TKelPacket {
 public:
  explicit TMsgGameMonMoveNtf(const TMonster& monster);
};

// 31085
class TMsgGameMonSpawnNtf : public TKelPacket {
 public:
  explicit TMsgGameMonSpawnNtf(const TMonster& monster) : TMsgGameMonSpawnNtf(31085, monster) {}

 protected:
  TMsgGameMonSpawnNtf(uint16_t id, const TMonster& monster);
};

// 31086: the spawn notice plus whether the monster has a target.
class TMsgGameMonInfoNtf : public TMsgGameMonSpawnNtf {
 public:
  explicit TMsgGameMonInfoNtf(const TMonster& monster);
};
