// Combat-side notices: HP, regeneration, charge points, level and weapon-skill ups, and the
// monster notices of the area-of-interest grid. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"

// A character's level, experience and skill points.
struct TLevelInfo {
  int32_t Level = 0;
  int32_t Exp = 0;
  int32_t MaxExp = 0;
  int32_t SkillPoint = 0;
};

// What the area sees of a monster.
struct TMonsterInfo {
  int32_t ID = 0;
  int32_t MonsterType = 0;
  int32_t CurrentHp = 0;
  int32_t MaxHp = 0;
  TMapPoint Point;
  TPoint Dir;
  bool HasTarget = false;
};

// A monster's step.
struct TMonsterStep {
  int32_t ID = 0;
  TMapPoint Point;
  TMapPoint NextPoint;
  int32_t MoveMotion = 0;
  uint8_t MoveSpeedRate = 0;
};

// 31004
class TMsgGameUpdateChargePointNtf : public TKelPacket {
 public:
  TMsgGameUpdateChargePointNtf(uint8_t chargePoint, int32_t gaugeMax, int32_t gaugeCurrent);
};

// 21005
class TMsgGameSetHpNtf : public TKelPacket {
 public:
  explicit TMsgGameSetHpNtf(int32_t hp);
};

// 21003
class TMsgGameStartRegainNtf : public TKelPacket {
 public:
  explicit TMsgGameStartRegainNtf(float perSecond);
};

// 21004
class TMsgGameStopRegainNtf : public TKelPacket {
 public:
  TMsgGameStopRegainNtf() : TKelPacket(idTMsgGameStopRegainNtf) {}
};

// 31088
class TMsgGameCharLvUpNtf : public TKelPacket {
 public:
  explicit TMsgGameCharLvUpNtf(const TLevelInfo& level);
};

// 21109
class TMsgGameHuntCharLvUpNtf : public TKelPacket {
 public:
  TMsgGameHuntCharLvUpNtf(const TLevelInfo& level, int32_t charaID);
};

// 31214: tableExp is the client's proficiency table entry for the weapon type.
class TMsgGameCharDexLvUpNtf : public TKelPacket {
 public:
  TMsgGameCharDexLvUpNtf(int32_t charaID, int weaponType, int32_t dexLevel, int32_t dexExp, int32_t tableExp);
};

// 31081
class TMsgGameMonMoveNtf : public TKelPacket {
 public:
  explicit TMsgGameMonMoveNtf(const TMonsterStep& step);
};

// 31085
class TMsgGameMonSpawnNtf : public TKelPacket {
 public:
  explicit TMsgGameMonSpawnNtf(const TMonsterInfo& monster) : TMsgGameMonSpawnNtf(idTMsgGameMonSpawnNtf, monster) {}

 protected:
  TMsgGameMonSpawnNtf(uint16_t id, const TMonsterInfo& monster);
};

// 31086: the spawn notice plus whether the monster has a target.
class TMsgGameMonInfoNtf : public TMsgGameMonSpawnNtf {
 public:
  explicit TMsgGameMonInfoNtf(const TMonsterInfo& monster);
};
