/*
 * Runs a monster's per-frame behaviour as a state machine (wait, walk, chase, attack, dead) driven
 * by Update, which advances Frame once per call. Movement flows from MoveTo, where SearchPath
 * fills FPath, which is used from the back. StartStep then computes a per-frame offset and a frame
 * count for the next node, and AdvanceStep interpolates the position until the count is reached.
 * Targets come from the monster's AOI block and its neighbours. On death, experience and drops go
 * to the credited character.
 */
#include "world/monster/monster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/log.h"
#include "base/random.h"
#include "data/items/item_tables.h"
#include "data/monster_data.h"
#include "protocol/messages/combat_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/monster/generator.h"

namespace {
// At 30 frames per second these are 2 s of pause on a path, 5 s of rest, and one attack every 2 s.
constexpr uint32_t kWaitOnPathFrames = 60;  // a pause on the way
constexpr uint32_t kIdleFrames = 150;       // rest between wanderings
constexpr uint32_t kAttackFrames = 60;      // one attack per two seconds
constexpr int kWanderRadius = 8;
constexpr int kWanderTries = 49;
// A target stays in territory while it is fewer than 16 cells from the spawn point on both axes.
constexpr int kTerritory = 16;  // the square of 31 x 31 cells around the spawn point
constexpr double kFramesPerSecond = 30;
constexpr int kMaxHuntDexDiff = 16;
constexpr double kExpFalloff = 0.003907;  // per squared level of difference

// The cell a character is stepping to, or its position.
TMapPoint CharaCell(const TChara& chara) {
  // A moving character is judged by the cell it is stepping onto, so targets and around-positions
  // follow where it will be.
  if (!chara.IsMoving) return chara.Point();
  const TNextPoint& next = chara.NextPoint();
  return {uint16_t(next.CurPoint.X + next.NextX), uint16_t(next.CurPoint.Y + next.NextY)};
}

double Distance(TMapPoint a, TMapPoint b) {
  double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void TFighter::Damage(TChara* attacker, int32_t value) {
  // Values of 0 or less do nothing. A hit of at least the current HP sets HP to 0 and calls Dead.
  if (value <= 0) return;
  if (value < FCurrentHp) {
    FCurrentHp -= value;
    return;
  }
  FCurrentHp = 0;
  Dead(attacker);
}

TMonster::TMonster(TField& field, uint16_t x, uint16_t y, int32_t monsterType, int32_t maxHp)
    : FField(&field), FMonsterType(monsterType), FMaxHp(maxHp) {
  FId = field.GetNewMobID();
  FPoint = {x, y};
  // BasePoint, the spawn cell, is the centre of wandering and of the territory checked in
  // TargetLost.
  BasePoint = FPoint;
  FCurrentHp = maxHp;
}

TMonster::TMonster(TField& field, uint16_t x, uint16_t y, const THuntMonsterData& data)
    : TMonster(field, x, y, data.MonsterType, data.MaxHP) {
  // The data-driven constructor delegates ID, position and HP to the plain one, then copies the
  // level, the fixed drop and experience from the hunt monster row.
  Level = data.Level;
  DropItemType = data.DropItemType;
  DropCount = data.DropCount;
  DropRate = data.DropRate;
  Exp = data.Exp;
  MotionType = data.Motion;
}

TMonster::~TMonster() = default;

void TMonster::StartStepTo(TMapPoint next) {
  FNextPoint = next;
  FIsMoving = true;
  FField->UpdateOccupancy(*this);
}

void TMonster::StopMoving() {
  FIsMoving = false;
  // StopMoving also drops the rest of the path and returns to waiting. Rest, by contrast, keeps
  // FPath, so a paused walk can resume.
  State = TMonsterState::stWait;
  Frame = 0;
  FPath.clear();
  FField->UpdateOccupancy(*this);
}

void TMonster::CancelMoving() {
  // The remaining path is cleared only while a step is in progress.
  if (FIsMoving) FPath.clear();
}

void TMonster::SetPosition(TMapPoint p) {
  FField->AOI().UpdateAOI(*this, p, false);
  FField->UpdateOccupancy(*this);
}

void TMonster::SetPositionStep(TMapPoint p) {
  // While interpolation stays inside the same cell, the AOI and occupancy updates are skipped.
  if (p == FPoint) return;
  SetPosition(p);
}

void TMonster::SendPacketToArea(const IKelPacket& packet) {
  FField->SendPacketToArea(packet, FPoint, nullptr);
}

void TMonster::Rest() {
  Frame = 0;
  State = TMonsterState::stWait;
  FIsMoving = false;
  FField->UpdateOccupancy(*this);
}

void TMonster::ResetTarget() {
  // Losing the target tells the area that ownership is gone and heals the monster to full before
  // the target pointer is cleared.
  SendPacketToArea(MakePacket<TMsgGameMonsterOwnershipLostNtf>(FId));
  FCurrentHp = FMaxHp;
  SendPacketToArea(MakePacket<TMsgGameMonHpInfoNtf>(FId, FCurrentHp, FMaxHp));
  FTarget = nullptr;
}

void TMonster::StartStep() {
  Frame = 0;
  if (FPath.empty()) {
    StopMoving();
    return;
  }
  TMapPoint next = FPath.back();
  double length = Distance(FPoint, next);
  // A node equal to the current position would divide by zero below, so it is logged and movement
  // stops.
  if (length <= 0) {
    LogError("[Path] 不正なノードを検出.");
    StopMoving();
    return;
  }
  bool walking = State == TMonsterState::stWalk;
  FMoveMotion = walking ? 1 : 2;
  double speed = walking ? 0.75 : 2.0;
  double factor = walking ? 0.025 : 1.0 / 15;
  double rate = FMoveSpeedRate / 100.0;
  // The offset per frame is the unit direction times the speed per second over 30. Walking at 0.75
  // cells per second with a rate of 100 moves 0.025 cells per frame, so one cell takes 1 / 0.025 =
  // 40 frames. Chasing at 2.0 cells per second takes 15 frames per cell, and a rate of 200 halves
  // both counts.
  FDeltaX = (double(next.X) - FPoint.X) / length * speed / kFramesPerSecond * rate;
  FDeltaY = (double(next.Y) - FPoint.Y) / length * speed / kFramesPerSecond * rate;
  FWalkLength = length / (rate * factor);
  FStartPos = FPoint;
  StartStepTo(next);
  SendPacketToArea(MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(*this)));
}

void TMonster::MoveTo(int x, int y) {
  if (x >= 0 && y >= 0 && FField->CanMove(x, y) &&
      FField->SearchPath(FPoint, {uint16_t(x), uint16_t(y)}, FPath)) {
    LastTargetPoint = {uint16_t(x), uint16_t(y)};
    // A monster with a target chases at running speed; one without walks.
    State = FTarget ? TMonsterState::stChase : TMonsterState::stWalk;
    StartStep();
    return;
  }
  // On failure the target is dropped without the ownership-lost notice and heal that ResetTarget
  // sends.
  FPath.clear();
  Rest();
  FTarget = nullptr;
}

void TMonster::Wander() {
  for (int i = 0; i < kWanderTries; ++i) {
    // Up to 49 random cells within 8 of the spawn point are tried. Cells in the current row or
    // column and unwalkable cells are passed over, and the first good cell goes to MoveTo. If none
    // is found, the monster rests.
    int x = BasePoint.X + FField->Random->Range(-kWanderRadius, kWanderRadius);
    int y = BasePoint.Y + FField->Random->Range(-kWanderRadius, kWanderRadius);
    if (x == FPoint.X || y == FPoint.Y || !FField->CanMove(x, y)) continue;
    MoveTo(x, y);
    return;
  }
  Rest();
}

bool TMonster::TargetLost() const {
  if (!FTarget) return true;
  const TChara& c = *FTarget;
  // The target must be logged in, alive and on this field. Episode monsters have no territory
  // limit beyond that.
  if (!c.CharaLogin() || c.CurrentHP() <= 0 || c.Field != FField) return true;
  if (IsEpisode) return false;
  // For example, with a base at (100, 100), a target at (115, 100) is kept and one at (116, 100)
  // is lost.
  return !(std::abs(int(c.Point().X) - int(BasePoint.X)) < kTerritory &&
           std::abs(int(c.Point().Y) - int(BasePoint.Y)) < kTerritory);
}

void TMonster::SearchEnemy() {
  // Passive monsters never pick a target on their own.
  if (!Active) return;
  auto bestIn = [this](TAOIBlock& block) -> TChara* {
    TChara* best = nullptr;
    double bestDistance = 0;
    for (TChara* chara : block.CharaList) {
      if (!chara->CharaLogin() || chara->CurrentHP() <= 0) continue;
      // A character with no free cell around it is never chosen, since the monster could not stand
      // next to it.
      if (!FField->HasEmptyPos(CharaCell(*chara), nullptr, this)) continue;
      double d = Distance(FPoint, chara->Point());
      // Ties keep the first character found. Distance is measured to the character's current cell,
      // not its step target.
      if (best && d >= bestDistance) continue;
      best = chara;
      bestDistance = d;
    }
    return best;
  };
  TAOIBlock& own = FField->AOI().GetBlock(FAOIPoint);
  TChara* found = bestIn(own);
  // Neighbour blocks are searched only when the monster's own block has no candidate, and the
  // search stops at the first block that yields one. A near character in a neighbour block
  // therefore loses to a farther one in the own block.
  for (int i = 0; i < 8 && !found; ++i)
    if (TAOIBlock* neighbour = own.Neighbour(i)) found = bestIn(*neighbour);
  if (found) SetTarget(found);
}

void TMonster::SetTarget(TChara* value) {
  if (!value) return;
  // A current target is kept while it is logged in; only a logged-out target can be replaced.
  if (FTarget && (FTarget->CharaLogin() || FTarget == value)) return;
  if (FTarget) {
    SendPacketToArea(MakePacket<TMsgGameMonsterOwnershipLostNtf>(FId));
    FCurrentHp = FMaxHp;
    SendPacketToArea(MakePacket<TMsgGameMonHpInfoNtf>(FId, FCurrentHp, FMaxHp));
  }
  int x = 0, y = 0;
  // The monster needs a free cell around the new target. If there is none, the call ends here.
  if (!FField->GetAroundPos(CharaCell(*value), FPoint, x, y, nullptr, this)) return;
  FTarget = value;
  SendPacketToArea(MakePacket<TMsgGameMonsterOwnershipAcquiredNtf>(FId));
  if (FIsMoving) StopMoving();
  // When the monster already stands on the chosen cell, it attacks at once; otherwise MoveTo
  // starts a chase.
  if (x == FPoint.X && y == FPoint.Y) {
    Frame = 0;
    BreathOnPreAttack = false;
    State = TMonsterState::stAttack;
  } else {
    MoveTo(x, y);
  }
}

bool TMonster::AdvanceStep() {
  // Frame counts from 0 at StartStep. Until it reaches FWalkLength, the position is the start plus
  // Frame offsets, truncated to cells.
  if (Frame < FWalkLength) {
    SetPositionStep({uint16_t(std::trunc(FStartPos.X + Frame * FDeltaX)),
                     uint16_t(std::trunc(FStartPos.Y + Frame * FDeltaY))});
    return false;
  }
  // At the end of the step the monster snaps to the node and removes it from the path, then
  // reports that the step is done.
  SetPosition(FPath.back());
  FPath.pop_back();
  return true;
}

void TMonster::Update() {
  ++Frame;
  switch (State) {
    case TMonsterState::stWait:
      if (!FPath.empty()) {
        // A walk paused on the way resumes after 60 frames, unless SearchEnemy found a target in
        // the meantime.
        if (Frame < kWaitOnPathFrames) return;
        SearchEnemy();
        if (!FTarget && State == TMonsterState::stWait && !FPath.empty()) {
          State = TMonsterState::stWalk;
          StartStep();
        }
      } else {
        if (Frame < kIdleFrames) return;
        SearchEnemy();
        // The state check matters because SearchEnemy may already have started a chase or an
        // attack.
        if (!FTarget && State == TMonsterState::stWait) Wander();
      }
      return;
    case TMonsterState::stWalk:
      if (!AdvanceStep()) return;
      if (FPath.empty()) {
        StopMoving();
        SearchEnemy();
        if (!FTarget && State == TMonsterState::stWait) Wander();
      } else if (FField->Random->Below(100) > 80) {
        Frame = 0;
        State = TMonsterState::stWait;
        FIsMoving = false;
        FField->UpdateOccupancy(*this);
      } else {
        StartStep();
      }
      return;
    case TMonsterState::stChase:
      if (!FTarget) {
        StopMoving();
        return;
      }
      if (TargetLost()) {
        ResetTarget();
        StopMoving();
        // Setting Frame to the idle length means the wait branch searches or wanders on the very
        // next frame.
        Frame = kIdleFrames;
        return;
      }
      if (!AdvanceStep()) return;
      if (FPath.empty()) {
        FIsMoving = false;
        FField->UpdateOccupancy(*this);
        BreathOnPreAttack = false;
        State = TMonsterState::stAttack;
        // Time since the last attack, capped at 1000 and divided by 33, counts as frames already
        // waited. For example, 500 gives 15 frames, so the first blow comes 45 frames later.
        Frame = std::min<uint32_t>(FField->Now() - LastAttackTime, 1000) / 33;
      } else {
        StartStep();
      }
      return;
    case TMonsterState::stAttack:
      UpdateAttack();
      return;
    case TMonsterState::stDead:
      return;
  }
}

void TMonster::UpdateAttack() {
  if (!FTarget) {
    State = TMonsterState::stWait;
    Frame = 0;
    return;
  }
  if (TargetLost()) {
    ResetTarget();
    Rest();
    Frame = kIdleFrames;
    return;
  }
  TMapPoint t = CharaCell(*FTarget);
  int dx = int(t.X) - FPoint.X, dy = int(t.Y) - FPoint.Y;
  // The target must be on one of the 8 cells around the monster, not on its own cell, and the
  // monster's cell must still be usable. Otherwise it moves to a free cell around the target or
  // gives the target up.
  if ((dx == 0 && dy == 0) || std::abs(dx) > 1 || std::abs(dy) > 1 ||
      !FField->CanMove(FPoint.X, FPoint.Y, this)) {
    int x = 0, y = 0;
    if (FField->GetAroundPos(t, FPoint, x, y, nullptr, this)) {
      MoveTo(x, y);
    } else {
      ResetTarget();
      Rest();
    }
    return;
  }
  if (Frame < kAttackFrames) return;
  Frame = 0;
  LastAttackTime = FField->Now();
  int32_t damage = 0;
  uint8_t hitType = 2;
  // A roll below 20 of 100 is a miss, sent as hit type 2 with 0 damage.
  if (FField->Random->Below(100) >= 20) {
    if (Atk < 1) {
      int32_t spread = std::max(1, FMaxHp / 100);
      // Without Atk the base is a seventh of max HP. For example, max HP 700 gives 100, spread by
      // up to 7.
      damage = FField->Random->Range(-spread, spread) + FMaxHp / 7;
    } else {
      int32_t spread = std::max(1, Atk / 10);
      // For example, Atk 100 gives 100 plus Range(-10, 10). A Def of 400 then takes 2 off, and the
      // result is at least 1.
      damage = FField->Random->Range(-spread, spread) + Atk;
    }
    damage = std::max(1, damage - FTarget->Def() / 200);
    hitType = 0;
  }
  TChara* target = FTarget;
  SendPacketToArea(MakePacket<TMsgGameMonAttackNtf>(FId, FPoint, MotionType, target->ID, damage, hitType));
  target->Damage(damage, nullptr);
  // The blow may have killed the target or moved it out of reach, so it is checked again at once.
  if (TargetLost()) {
    ResetTarget();
    Rest();
    Frame = kIdleFrames;
  }
}

int32_t TMonster::ExpFor(int32_t baseExp, int32_t charaLevel, int32_t monsterLevel) {
  // A level of 0 counts as 1.
  int32_t d = std::abs(std::max(1, charaLevel) - std::max(1, monsterLevel));
  // From a difference of 16, the factor would be 1 - 256 * 0.003907, which is below 0, so the
  // result is fixed at 1.
  if (d >= kMaxHuntDexDiff) return 1;
  if (d == 0) return baseExp;
  return std::max(1, int32_t(std::trunc((1 - double(d) * d * kExpFalloff) * baseExp)));
}

void TMonster::Dead(TChara* attacker) {
  FIsDead = true;
  FIsMoving = false;
  FCurrentHp = 0;
  State = TMonsterState::stDead;
  FPath.clear();
  // The current target gets the credit while it is still valid; otherwise the character that dealt
  // the last hit does.
  TChara* credited = FTarget && !TargetLost() ? FTarget : attacker;
  if (IsEpisode) {
    // Episode monsters only announce their death with the credited character's booty box; they
    // give no experience or drops.
    SendPacketToArea(MakePacket<TMsgGameMonDeadNtf>(FId, FPoint, false, 0,
                                                   credited ? credited->BootyBoxID : 0));
    return;
  }
  if (!credited) {
    SendPacketToArea(MakePacket<TMsgGameHuntMonDeadNtf>(FId, FPoint, 0, 0, 0, std::vector<TDropLine>{}));
    return;
  }
  int32_t exp = ExpFor(Exp, credited->Level(), Level);
  credited->Exp += exp;
  std::vector<TDropLine> drops;
  auto addCounted = [&](int32_t kind, int32_t itemType, int32_t count) {
    // Kind 3 goes to the consumable list and anything else to the enhancement list. A negative
    // index means nothing was added, and no drop line is reported.
    int index = kind == 3 ? credited->CoItemList.IncItem(itemType, count)
                          : credited->EnItemList.IncItem(itemType, count);
    if (index < 0) return;
    int32_t attr = kind == 3 ? credited->CoItemList[index].GetAttr() : credited->EnItemList[index].GetAttr();
    drops.push_back({attr, kind, itemType, 0, count});
  };
  // The fixed drop is won when DropRate is at least Below(1000). For example, a DropRate of 100
  // wins on draws 0 to 100.
  if (DropItemType > 0 && DropCount > 0 && DropRate > 0 && DropRate >= FField->Random->Below(1000))
    addCounted(3, DropItemType, DropCount);
  if (LotList) {
    // Each lot is drawn on its own, so one death can yield an item from every lot.
    for (const auto& lot : LotList->Lots()) {
      const TLotItem* item = nullptr;
      if (!lot->CanGetItem(*credited, item, *FField->Random) || !item) continue;
      if (item->Kind == 2) {
        // An equipment drop always adds a single item with its own ID; the entry's count is not
        // used for it.
        int index = credited->BeItemList.Add(item->Data->ItemType);
        if (index < 0) continue;
        const TBeItem& be = credited->BeItemList[index];
        drops.push_back({be.GetAttr(), 2, be.GetItemType(), be.ID, 1});
      } else {
        addCounted(item->Kind, item->Data->ItemType, item->Count);
      }
    }
  }
  credited->MarkModified();
  // The notice names FTarget whenever one is set, even if the credit went to the attacker.
  SendPacketToArea(MakePacket<TMsgGameHuntMonDeadNtf>(FId, FPoint, FTarget ? FTarget->ID : credited->ID,
                                                     exp, credited->Exp, drops));
  credited->SendPacket(MakePacket<TMsgGameHuntCharExpUpNtf>(credited->Exp));
  // LevelUp runs after the experience notice, with the experience already added.
  credited->LevelUp();
}
