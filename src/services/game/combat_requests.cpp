#include "services/game/combat_requests.h"

#include <algorithm>

#include "data/game_data.h"
#include "world/chara/chara.h"

namespace {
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

void HandleAttackReq(TAttackRequest request, TChara& chara, const TGameData& data) {
  if (!chara.Weapon) return;
  int32_t attackID = request.AttackNumber + chara.Weapon->GetAttack() * 100 + 1;
  FaceTarget(chara, request.MainTarget);
  chara.AttackTo(attackID, AtkRatioOf(data, attackID), request.MainTarget, request.Targets);
}

void HandleSkillActiveReq(TSkillActiveRequest request, TChara& chara, const TGameData& data) {
  FaceTarget(chara, request.MainTarget);
  chara.SkillTo(request.SkillID, request.SeqNum, data.SkillLevels.Find(request.SkillID) != nullptr,
                AtkRatioOf(data, request.SkillID), request.MainTarget, request.Targets);
}
