// TChara: attacks and skills against monsters, characters and episode objects, damage taken,
// death and revival, the charge gauge.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/random.h"
#include "data/skill_data.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {
constexpr uint32_t kComboWindowMs = 5000;
constexpr int32_t kCriticalRange = 113750;
constexpr int32_t kHealingSkill = 61041;  // BaseID of the healing skill
constexpr int kAttackReach = 12;  // cells: the client shows about two blocks around itself
constexpr uint8_t kHit = 0, kCritical = 1, kInvalid = 3;

enum : int32_t { atSelf = 1, atMonster = 2, atChara = 4, atCharaByID = 8, atEpisodeObj = 16, atNothing = 32 };

// Only in a field or an episode, and only alive.
bool CanFight(const TChara& chara) {
  return chara.Field && chara.CurrentHP() > 0 &&
         (chara.FieldState() == TFieldState::fsNormal || chara.FieldState() == TFieldState::fsEpisode);
}

// Characters may hit each other in an episode only when the episode allows it.
bool PeacefulEpisode(const TChara& chara) {
  if (chara.FieldState() != TFieldState::fsEpisode) return false;
  return !chara.Env().Episodes || !chara.Env().Episodes->FightsAllowed(chara);
}

void Invalidate(TAttackTargetRec& t) {
  t.Damage = 0;
  t.HitType = kInvalid;
}

bool InReach(TMapPoint from, int32_t x, int32_t y) {
  return std::abs(int(from.X) - x) <= kAttackReach && std::abs(int(from.Y) - y) <= kAttackReach;
}
bool InReach(TMapPoint from, TMapPoint to) { return InReach(from, to.X, to.Y); }

TMonster* FindMonster(TField* field, int32_t id) {
  if (!field) return nullptr;
  auto it = field->MonsterList().find(id);
  return it == field->MonsterList().end() ? nullptr : it->second.get();
}

// A refused action still ends on the client: every entry is answered as a miss.
void InvalidateAll(std::vector<TAttackTargetRec>& targets) {
  for (TAttackTargetRec& t : targets) Invalidate(t);
}

// A second entry naming the same target as an earlier one counts nothing.
void InvalidateRepeats(std::vector<TAttackTargetRec>& targets) {
  std::set<std::pair<int32_t, int32_t>> seen;
  for (TAttackTargetRec& t : targets) {
    int32_t kind = t.AType == atCharaByID ? atChara : t.AType;
    if (kind == atNothing) continue;
    if (!seen.insert({kind, t.ID}).second) Invalidate(t);
  }
}
// The living monster an entry names within reach, or null with the entry answered as a miss
// (a monster gone from the field is also taken off the area's screens).
TMonster* ReachableMonster(const TChara& chara, TAttackTargetRec& t) {
  TMonster* monster = FindMonster(chara.Field, t.ID);
  if (!monster || monster->IsDead()) {
    chara.SendPacketToArea(TMsgGameTriggerActionNtf::CreateRemoveMob(t.ID), nullptr);
    Invalidate(t);
    return nullptr;
  }
  if (!InReach(chara.Point(), monster->Point())) {
    Invalidate(t);
    return nullptr;
  }
  return monster;
}

// The living character online on the same field, within reach, that an entry names and may be
// hit here, or null with the entry answered as a miss.
TChara* ReachableChara(const TChara& chara, TAttackTargetRec& t) {
  TChara* other = chara.Owner().TryGetByCharaID(t.ID);
  if (!other || other == &chara || !other->CharaLogin() || other->Field != chara.Field ||
      other->CurrentHP() <= 0 || PeacefulEpisode(chara) || !InReach(chara.Point(), other->Point())) {
    Invalidate(t);
    return nullptr;
  }
  return other;
}

// The breakable episode object of the character's field within reach that an entry names, or
// null with the entry answered as a miss.
TEpisodeObject* ReachableObject(const TChara& chara, TAttackTargetRec& t) {
  auto it = chara.Field->EpisodeObjectList().find(t.ID);
  if (it == chara.Field->EpisodeObjectList().end() || !it->second->CanDestroy ||
      !InReach(chara.Point(), it->second->CellX(), it->second->CellY())) {
    Invalidate(t);
    return nullptr;
  }
  return it->second.get();
}
}  // namespace

void TChara::AttackTo(int32_t attackID, int32_t atkRatio, const TAttackTargetRec& mainTarget,
                      std::vector<TAttackTargetRec>& targets) {
  int32_t weaponType = Weapon ? Weapon->GetWeaponType() : 0;
  if (!CanFight(*this)) {
    InvalidateAll(targets);
    SendPacket(MakePacket<TMsgGameAttackAns>(ID, mainTarget, targets, attackID, ComboCount, weaponType, false));
    return;
  }
  uint32_t now = Env().Now();
  if (now - LastAttackTime > kComboWindowMs) ComboCount = 0;
  else ++ComboCount;
  LastAttackTime = now;
  int64_t ratio = atkRatio;
  int32_t range = std::max(std::max(1, FLevel) / 2, 5);
  for (TAttackTargetRec& t : targets) t.HitType = kHit, t.Damage = 0;
  InvalidateRepeats(targets);
  bool hitSomething = false;
  for (TAttackTargetRec& t : targets) {
    if (t.HitType == kInvalid) continue;
    auto rollDamage = [&] {
      t.Damage = Env().Random->Below(range) + int32_t(ratio * FAtk / 10000);
      t.HitType = kHit;
      if (Env().Random->Below(kCriticalRange) < FCritical) {
        t.Damage *= 2;
        t.HitType = kCritical;
      }
    };
    switch (t.AType) {
      case atMonster: {
        TMonster* monster = ReachableMonster(*this, t);
        if (!monster) break;
        rollDamage();
        if (!monster->Target()) monster->SetTarget(this);
        hitSomething = true;
        break;
      }
      case atChara: {
        if (!ReachableChara(*this, t)) break;
        rollDamage();
        hitSomething = true;
        break;
      }
      case atEpisodeObj: {
        if (!ReachableObject(*this, t)) break;
        t.Damage = 1;
        t.HitType = kHit;
        break;
      }
      default:
        Invalidate(t);
        break;
    }
    // Once per entry: a full gauge takes nothing more.
    if (t.HitType < 2 && ChargePoint < ChargeMax) {
      GaugeCurrent += ComboCount * 15 + 600;
      if (GaugeCurrent >= GaugeMax) {
        ++ChargePoint;
        GaugeCurrent = 0;
      }
      SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(ChargePoint, GaugeMax, GaugeCurrent));
    }
  }
  bool dexGained = false;
  if (hitSomething && weaponType >= 1 && weaponType <= 4) {
    ++DexExp[weaponType];
    CheckDexLevelUp();
    dexGained = true;
  }
  SendPacketToArea(MakePacket<TMsgGameAttackAns>(ID, mainTarget, targets, attackID, ComboCount,
                                                 weaponType, dexGained),
                   nullptr);
  DamageTo(targets);
  MarkModified();
}

bool TChara::SkillTo(int32_t skillID, int32_t seqNum, bool skillInTable, int32_t atkRatio,
                     const TAttackTargetRec& mainTarget, std::vector<TAttackTargetRec>& targets) {
  const TSkillDesc2Data* skill = nullptr;
  for (const TSkillDesc2Data* learned : SkillList)
    if (learned->ItemType == skillID) skill = learned;
  bool charge = !skillInTable;
  int32_t weaponType = Weapon ? Weapon->GetWeaponType() : 0;
  // A skill not learned, or a charge attack without a charge point.
  if (!CanFight(*this) || (skillInTable && !skill) || (charge && ChargePoint < 1)) {
    InvalidateAll(targets);
    SendPacket(MakePacket<TMsgGameSkillActiveAns>(ID, skillID, seqNum, mainTarget, targets, skillInTable,
                                                  weaponType, false));
    return false;
  }
  int64_t ratio = charge ? int64_t(atkRatio) * 2 : atkRatio;
  int64_t power = skill ? int64_t(skill->Power) * 100 : 0;
  int32_t range = std::max(std::max(1, FLevel), 5);
  bool healing = skill && skill->BaseID == kHealingSkill;
  for (TAttackTargetRec& t : targets) t.HitType = kHit, t.Damage = 0;
  InvalidateRepeats(targets);
  for (TAttackTargetRec& t : targets) {
    if (t.HitType == kInvalid) continue;
    switch (t.AType) {
      case atSelf:
        if (!healing) {
          Invalidate(t);
          break;
        }
        t.Damage = -skill->Power;
        Heal(skill->Power);
        break;
      case atMonster: {
        TMonster* monster = ReachableMonster(*this, t);
        if (!monster) break;
        t.Damage = Env().Random->Below(range) + int32_t(ratio * (power + FAtk) / 10000);
        if (!monster->Target()) monster->SetTarget(this);
        break;
      }
      case atChara: {
        if (!ReachableChara(*this, t)) break;
        t.Damage = Env().Random->Below(range) + int32_t(ratio * (power + FAtk) / 10000);
        break;
      }
      case atCharaByID: {
        // Healing reaches only characters online, alive and where the healer is.
        TChara* other = Owner().TryGetByCharaID(t.ID);
        if (!healing || !other || !other->CharaLogin() || other->CurrentHP() <= 0 || other->Field != Field) {
          Invalidate(t);
          break;
        }
        t.Damage = -skill->Power;
        other->Heal(skill->Power);
        break;
      }
      case atEpisodeObj: {
        if (!ReachableObject(*this, t)) break;
        t.Damage = 1;
        break;
      }
      case atNothing:
        break;
      default:
        Invalidate(t);
        break;
    }
  }
  if (charge) {
    --ChargePoint;
    SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(ChargePoint, GaugeMax, GaugeCurrent));
  }
  bool dexGained = false;
  if (weaponType >= 1 && weaponType <= 4) {
    ++DexExp[weaponType];
    CheckDexLevelUp();
    dexGained = true;
  }
  SendPacketToArea(MakePacket<TMsgGameSkillActiveAns>(ID, skillID, seqNum, mainTarget, targets,
                                                      skill != nullptr, weaponType, dexGained),
                   nullptr);
  DamageTo(targets);
  MarkModified();
  return true;
}

void TChara::DamageTo(std::vector<TAttackTargetRec>& targets) {
  for (TAttackTargetRec& t : targets) {
    if (t.HitType >= 2 || t.Damage <= 0) continue;
    switch (t.AType) {
      case atMonster: {
        TMonster* monster = FindMonster(Field, t.ID);
        if (!monster || monster->IsDead()) break;
        monster->Damage(this, t.Damage);
        if (monster->IsDead()) Field->Remove(*monster);
        break;
      }
      case atChara: {
        TChara* other = Owner().TryGetByCharaID(t.ID);
        if (other && other->Field == Field && other->CurrentHP() > 0) other->Damage(t.Damage, this);
        break;
      }
      case atEpisodeObj: {
        if (!Field) break;
        // Looked up again: an earlier entry may have destroyed it.
        auto it = Field->EpisodeObjectList().find(t.ID);
        if (it != Field->EpisodeObjectList().end() && EpisodeInstance && Env().Episodes)
          Env().Episodes->DamageObject(*this, *it->second, t.Damage);
        break;
      }
      default:
        break;
    }
  }
}

void TChara::Damage(int32_t value, TChara* attacker) {
  if (value <= 0 || CurrentHP() <= 0) return;
  SetCurrentHP(CurrentHP() - value);
  IEpisodeRules* episode = FFieldState == TFieldState::fsEpisode && EpisodeInstance ? Env().Episodes : nullptr;
  if (CurrentHP() > 0) {
    SetIsBasicRegain(true);
    // A carrier hemmed in on every side lets its object fall where it stands.
    if (episode && KeepObject && Field && !Field->HasEmptyPos(FPoint, nullptr)) episode->DropCarried(*this);
    return;
  }
  SetCurrentHP(0);
  SetIsBasicRegain(false);
  SendPacket(MakePacket<TMsgGameSetHpNtf>(0));
  SendPacketToArea(MakePacket<TMsgGameDieCharNtf>(ID, FPoint), nullptr);
  MarkModified();
  if (episode) {
    if (KeepObject) episode->DropCarried(*this);
    if (attacker && attacker != this) episode->Fell(*this, *attacker);
  }
}

void TChara::Revive() {
  if (CurrentHP() > 0) return;
  SetCurrentHP(std::max(1, FMaxHP / 2));
  SetIsBasicRegain(true);
  MarkModified();
}
