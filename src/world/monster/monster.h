// TMover -> TFighter -> TMonster: a server-simulated opponent living in one field, which owns it.
// The monster waits, wanders around its spawn point, takes a nearby character as its target
// (owner), chases it along found paths and attacks it; Dead credits experience and drops.
// Used under the global lock, from handlers and the frame loop.
#pragma once

#include <cstdint>
#include <vector>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "world/monster/path_finder.h"

class TChara;
class TLotList;
struct THuntMonsterData;
class TField;
class IFieldGenerator;

class TMover {
 public:
  virtual ~TMover() = default;
  TMapPoint Point() const { return FPoint; }
  TPoint Dir() const { return FDir; }
  void SetDir(TPoint dir) { FDir = dir; }

 protected:
  TMapPoint FPoint;
  TPoint FDir{0, 1};

  friend class TAOI;  // the grid is the monster's position setter
};

class TFighter : public TMover {
 public:
  int32_t Id() const { return FId; }
  int32_t CurrentHp() const { return FCurrentHp; }
  void SetCurrentHp(int32_t hp) { FCurrentHp = hp; }
  virtual int32_t GetMaxHp() const = 0;
  int32_t MaxHp() const { return GetMaxHp(); }
  virtual void Dead(TChara* attacker) {}
  // A value <= 0 is ignored; a value that reaches the current HP kills.
  void Damage(TChara* attacker, int32_t value);

 protected:
  int32_t FId = 0;
  int32_t FCurrentHp = 0;
};

enum class TMonsterState { stWait, stWalk, stChase, stAttack, stDead };
enum class TMoveDirState { mdLeft, mdUp, mdRight, mdDown };

class TMonster : public TFighter {
 public:
  // A monster of the given type at (x, y) with full HP; takes its ID from the field.
  TMonster(TField& field, uint16_t x, uint16_t y, int32_t monsterType, int32_t maxHp);
  // A hunt monster of that definition: full HP, its drop and experience; not active.
  TMonster(TField& field, uint16_t x, uint16_t y, const THuntMonsterData& data);
  ~TMonster() override;

  int32_t GetMaxHp() const override { return FMaxHp; }
  // One frame of the state machine.
  virtual void Update();
  // HP reached 0: experience and drops go to the valid target, else to the killer.
  void Dead(TChara* attacker) override;
  void SetTarget(TChara* value);
  void SearchEnemy();
  void MoveTo(int x, int y);
  void CancelMoving();
  // The target is gone: logged out, dead, on another field or (hunt monsters) out of territory.
  bool TargetLost() const;
  void SendPacketToArea(const IKelPacket& packet);
  // Experience for killing a monster of monsterLevel at charaLevel.
  static int32_t ExpFor(int32_t baseExp, int32_t charaLevel, int32_t monsterLevel);

  TField& Field() const { return *FField; }
  int32_t MonsterType() const { return FMonsterType; }
  TMapPoint AOIPoint() const { return FAOIPoint; }
  TMapPoint NextPoint() const { return FNextPoint; }
  bool IsMoving() const { return FIsMoving; }
  bool IsDead() const { return FIsDead; }
  TChara* Target() const { return FTarget; }
  int32_t MoveMotion() const { return FMoveMotion; }
  uint8_t MoveSpeedRate() const { return FMoveSpeedRate; }
  // The cell the monster blocks: the one it is stepping to while moving, else its position.
  TMapPoint StandCell() const { return FIsMoving ? FNextPoint : FPoint; }
  // Starting or ending a step changes the cell the monster blocks; these keep the field's
  // occupancy grid in step.
  void StartStepTo(TMapPoint next);
  // Not moving, waiting from frame 0, no path left.
  void StopMoving();
  void SetPosition(TMapPoint p);  // through the area-of-interest grid

  IFieldGenerator* Generator() const { return FGenerator; }
  int32_t GeneratorPointIndex() const { return FGeneratorPointIndex; }
  void SetGenerator(IFieldGenerator* generator, int32_t pointIndex) {
    FGenerator = generator;
    FGeneratorPointIndex = pointIndex;
  }

  int32_t Level = 0;
  int32_t Atk = 0;
  int32_t DropItemType = -1, DropCount = 0, DropRate = 0, Exp = 0;
  bool Active = false;
  TMapPoint BasePoint;
  int32_t MotionType = 0;
  bool IsEpisode = false;
  // Extra drop lots of the monster's kind; not owned.
  const TLotList* LotList = nullptr;
  uint32_t Frame = 150;
  uint32_t LastAttackTime = 0;
  TMapPoint LastTargetPoint;
  bool BreathOnPreAttack = false;
  const TPath& Path() const { return FPath; }
  TMonsterState State = TMonsterState::stWait;
  TMoveDirState MoveDirState = TMoveDirState::mdDown;

 protected:
  TField* FField;
  int32_t FMonsterType;
  int32_t FMaxHp;
  TMapPoint FAOIPoint;
  TMapPoint FNextPoint;
  bool FIsMoving = false;
  bool FIsDead = false;
  TChara* FTarget = nullptr;
  int32_t FMoveMotion = 1;
  uint8_t FMoveSpeedRate = 80;
  IFieldGenerator* FGenerator = nullptr;
  int32_t FGeneratorPointIndex = -1;
  TPath FPath;
  double FDeltaX = 0, FDeltaY = 0, FWalkLength = 0;
  TMapPoint FStartPos;

 private:
  void StartStep();
  // One frame along the current step (walking or chasing): false while under way; true once its
  // cell is reached, the position set and the cell taken off the path.
  bool AdvanceStep();
  void Wander();
  void Rest();
  // Ownership lost: the area hears it, HP returns to full, no target.
  void ResetTarget();
  void UpdateAttack();
  void SetPositionStep(TMapPoint p);

 protected:
  // Where the field's occupancy grid has this monster, if anywhere.
  bool FOccupies = false;
  TMapPoint FOccupiedCell;

  friend class TAOI;
  friend class TField;
};
