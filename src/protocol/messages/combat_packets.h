// Combat-side notices: HP, regeneration, charge points, level and weapon-skill ups, and the
// monster notices of the area-of-interest grid. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <vector>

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

// One target entry of an attack or skill as it travels (AType 1 self, 2 monster, 4 character,
// 8 character by ID, 16 episode object, 32 nothing); the answers add damage and hit type
// (0 hit, 1 critical, 2 miss, 3 no valid target).
struct TAttackTargetRec {
  int32_t AType = 0;
  int32_t ID = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Damage = 0;
  uint8_t HitType = 0;
  friend bool operator==(const TAttackTargetRec&, const TAttackTargetRec&) = default;
};

// One item line of a hunt monster's drop: Kind 2 equipment (with its ID), 3 consumable, 5
// enhancement item (with the count).
struct TDropLine {
  int32_t Attr = 0;
  int32_t Kind = 0;
  int32_t ItemType = 0;
  int64_t ItemID = 0;
  int32_t Count = 0;
};

// 31002
class TMsgGameAttackAns : public TKelPacket {
 public:
  TMsgGameAttackAns(int32_t charaID, const TAttackTargetRec& main,
                    const std::vector<TAttackTargetRec>& targets, int32_t attackID, int32_t combo,
                    int32_t weaponType, bool dexGained);
};

// 31012: inTable is whether the skill ID is a row of the skill table.
class TMsgGameSkillActiveAns : public TKelPacket {
 public:
  TMsgGameSkillActiveAns(int32_t charaID, int32_t skillID, int32_t seqNum,
                         const TAttackTargetRec& main, const std::vector<TAttackTargetRec>& targets,
                         bool inTable, int32_t weaponType, bool dexGained);
};

// 31003
class TMsgGameDieCharNtf : public TKelPacket {
 public:
  TMsgGameDieCharNtf(int32_t charaID, TMapPoint point);
};

// 21111
class TMsgGameHuntCharExpUpNtf : public TKelPacket {
 public:
  explicit TMsgGameHuntCharExpUpNtf(int32_t exp);
};

// 31100
class TMsgGameGradeUpNtf : public TKelPacket {
 public:
  explicit TMsgGameGradeUpNtf(int32_t grade);
};

// 31082
class TMsgGameMonAttackNtf : public TKelPacket {
 public:
  TMsgGameMonAttackNtf(int32_t monsterID, TMapPoint point, int32_t motionType, int32_t targetID,
                       int32_t damage, uint8_t hitType);
};

// 31084: an episode monster's death, with the booty box of a drop when there is one.
class TMsgGameMonDeadNtf : public TKelPacket {
 public:
  TMsgGameMonDeadNtf(int32_t monsterID, TMapPoint point, bool hasDrop, int32_t dropAttr,
                     int32_t bootyBoxID);
};

// 21110
class TMsgGameHuntMonDeadNtf : public TKelPacket {
 public:
  TMsgGameHuntMonDeadNtf(int32_t monsterID, TMapPoint point, int32_t charaID, int32_t exp,
                         int32_t charaExp, const std::vector<TDropLine>& drops);
};

// 31208
class TMsgGameMonHpInfoNtf : public TKelPacket {
 public:
  TMsgGameMonHpInfoNtf(int32_t monsterID, int32_t hp, int32_t maxHp);
};

// 31232
class TMsgGameMonsterOwnershipAcquiredNtf : public TKelPacket {
 public:
  explicit TMsgGameMonsterOwnershipAcquiredNtf(int32_t monsterID);
};

// 31233
class TMsgGameMonsterOwnershipLostNtf : public TKelPacket {
 public:
  explicit TMsgGameMonsterOwnershipLostNtf(int32_t monsterID);
};
