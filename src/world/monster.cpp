/*
 * Applies damage to a fighter and moves a monster on its field, updating the field's occupancy
 * after every step start, stop or position change.
 */
#include "world/monster.h"

#include "world/field.h"

void TFighter::Damage(TChara* attacker, int32_t value) {
  // Values of 0 or less do nothing. A hit of at least the current HP (HP 10, hit 10) sets HP to 0
  // and calls Dead.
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
  FBasePoint = FPoint;
  FCurrentHp = maxHp;
}

TMonster::~TMonster() = default;

void TMonster::StartStepTo(TMapPoint next) {
  FNextPoint = next;
  FIsMoving = true;
  FField->UpdateOccupancy(*this);
}

void TMonster::StopMoving() {
  FIsMoving = false;
  FField->UpdateOccupancy(*this);
}

void TMonster::SetPosition(TMapPoint p) {
  FField->AOI().UpdateAOI(*this, p, false);
  FField->UpdateOccupancy(*this);
}
