#include "services/game/combat_requests.h"

#include <algorithm>

#include "data/game_data.h"
#include "world/chara.h"

namespace {
TAttackTargetRec ReadTarget(TPacketReader& body) {
  TAttackTargetRec t;
  t.AType = body.ReadInt32();
  t.ID = body.ReadInt32();
  t.X = body.ReadInt32();
  t.Y = body.ReadInt32();
  return t;
}

int32_t AtkRatioOf(const TGameData& data, int32_t attackID) {
  const TAtkWeaponData* row = data.AtkWeapons.Find(attackID);
  return row ? row->AtkRatio : 1;
}

// The facing toward the target's cell. The client's cell is any 32-bit value: the difference is
// taken wide and bounded to a map's size, so no value it sends can overflow it.
int32_t Toward(int32_t to, uint16_t from) {
  constexpr int64_t kMapSide = 65535;
  return int32_t(std::clamp<int64_t>(int64_t(to) - from, -kMapSide, kMapSide));
}

// The fallen do not turn.
void FaceTarget(TChara& chara, const TAttackTargetRec& main) {
  if (chara.CurrentHP() <= 0) return;
  chara.SetDir({Toward(main.X, chara.Point().X), Toward(main.Y, chara.Point().Y)});
}
}  // namespace

void ReadAttackTargets(TPacketReader& body, TAttackTargetRec& mainTarget, std::vector<TAttackTargetRec>& targets) {
  mainTarget = ReadTarget(body);
  body.ReadByte();
  uint16_t count = body.ReadWord();
  targets.clear();
  for (uint16_t i = 0; i < count; ++i) {
    TAttackTargetRec t = ReadTarget(body);
    if (targets.size() < size_t(kMaxAttackTargets)) targets.push_back(t);
  }
}

void HandleAttackReq(TPacketReader& body, TChara& chara, const TGameData& data) {
  body.ReadInt32();
  uint8_t attackNumber = body.ReadByte();
  TAttackTargetRec mainTarget;
  std::vector<TAttackTargetRec> targets;
  ReadAttackTargets(body, mainTarget, targets);
  if (!chara.Weapon) return;
  int32_t attackID = attackNumber + chara.Weapon->GetAttack() * 100 + 1;
  FaceTarget(chara, mainTarget);
  chara.AttackTo(attackID, AtkRatioOf(data, attackID), mainTarget, targets);
}

void HandleSkillActiveReq(TPacketReader& body, TChara& chara, const TGameData& data) {
  int32_t skillID = body.ReadInt32();
  int32_t seqNum = body.ReadInt32();
  TAttackTargetRec mainTarget;
  std::vector<TAttackTargetRec> targets;
  ReadAttackTargets(body, mainTarget, targets);
  FaceTarget(chara, mainTarget);
  chara.SkillTo(skillID, seqNum, data.SkillLevels.Find(skillID) != nullptr, AtkRatioOf(data, skillID),
                mainTarget, targets);
}
