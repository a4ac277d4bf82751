// TChara: status from level and equipment, HP and regeneration, experience and weapon skill.
#include <algorithm>
#include <cmath>

#include "data/items/item_tables.h"
#include "data/skill_data.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/field_packets.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/chara/experience_table.h"
#include "world/chara/wire_records.h"

namespace {
constexpr int kFramesPerSecond = 30;
constexpr int kPassiveSkill = 2;
constexpr int kLevelUpChatText = 3017;  // the client's text for the status gains of a level
}  // namespace

// A level outside 1..kMaxLevel, or an environment without StatusOf, gives an all-default row.
static TStatusEntry StatusAt(const TWorldEnv& env, int level) {
  if (level < 1 || level > kMaxLevel || !env.StatusOf) return {};
  return env.StatusOf(level);
}

// Stone bonuses from each worn item and passive-skill bonuses are summed first. Attack, defence
// and hit bonuses then count a hundredfold, HP bonuses as they are. For example, a passive Atk of
// 2 adds 200 to FAtk, and Speed 10 gives evasion, attack speed and move speed of 650.
void TChara::CalcStatus(bool isLevelUp) {
  int32_t hpBonus = 0, atkBonus = 0, defBonus = 0, hitBonus = 0;
  for (const TEquippableItem* item : Equips.InnerItems)
    item->ReinforceSlot.GetReinforceValue(atkBonus, defBonus, hpBonus,
                                          Env().Items->ReinforceStones);
  for (const TSkillDesc2Data* skill : SkillList) {
    if (skill->SkillType != kPassiveSkill) continue;
    atkBonus += skill->Atk;
    defBonus += skill->Def;
    hitBonus += skill->Hit;
    hpBonus += skill->Hp;
  }
  TStatusEntry row = StatusAt(Env(), FLevel);
  FPow = row.Pow;
  FSpeed = row.Speed;
  FSkill = row.Skill;
  FLuck = row.Luck;
  FMaxHP = BaseHP() + hpBonus;
  FAtk = BaseAtk() + 100 * atkBonus;
  FDef = BaseDef() + 100 * defBonus;
  FHit = BaseHit() + 100 * hitBonus;
  FEvasion = FSpeed * 65;
  FCritical = FLuck * 65;
  FAtkSpeed = FMovSpeed = FSpeed * 65;
  FCoolTime = FSkill * 65;
  FAtkSpeedF = FMoveSpeedF = NormalSpeedF();
  FMaxExp = LevelExpTable(FLevel);
  // Only a level-up refills HP; an equip change leaves current HP as it is.
  if (isLevelUp) FInnerCurrentHP = FMaxHP;
}

int32_t TChara::CurrentHP() const { return int32_t(std::lround(FInnerCurrentHP)); }

void TChara::SetCurrentHP(int32_t value) {
  // std::max keeps the upper bound from going negative, since std::clamp needs the low bound not
  // above the high one.
  FInnerCurrentHP = std::clamp(value, 0, std::max(0, FMaxHP));
  // A character that falls cannot go on trading.
  if (CurrentHP() <= 0) CancelTrade();
}

void TChara::SetIsBasicRegain(bool value) {
  // An unchanged value sends nothing, so the client's regain is not restarted; packets go only
  // once the character is logged in.
  if (value == FIsBasicRegain) return;
  FIsBasicRegain = value;
  if (!FCharaLogin) return;
  if (value) {
    SendPacket(MakePacket<TMsgGameStartRegainNtf>(float(BasicRegainSpeed())));
  } else {
    SendPacket(MakePacket<TMsgGameStopRegainNtf>());
    // The client stops counting regain, so the server's HP is sent to settle it.
    SendPacket(MakePacket<TMsgGameSetHpNtf>(CurrentHP()));
  }
}

void TChara::Heal(double value) {
  FInnerCurrentHP += value;
  if (FInnerCurrentHP >= FMaxHP) {
    FInnerCurrentHP = FMaxHP;
    FIsPotionRegain = false;
  }
}

// Runs once a frame, so per-second speeds are divided by 30. Nothing happens at full HP or without
// basic regain, and potion regain advances only alongside it. The last step is cut to what is
// left, so a potion gives exactly its amount.
void TChara::Update() {
  if (!FCharaLogin || !FIsBasicRegain || CurrentHP() >= FMaxHP) return;
  Heal(BasicRegainSpeed() / kFramesPerSecond);
  if (!FIsPotionRegain) return;
  double amount =
      std::min(FMaxPotionRegain - FCurrentPotionRegain, FPotionRegainSpeed / kFramesPerSecond);
  Heal(amount);
  FCurrentPotionRegain += amount;
  if (FCurrentPotionRegain >= FMaxPotionRegain) FIsPotionRegain = false;
}

void TChara::LevelUp() {
  // Loops so one large gain can pass several levels, keeping the surplus: with Exp 100 at level 10
  // (78 needed) it ends at level 11 with 22. At kMaxLevel experience keeps growing.
  while (Exp >= FMaxExp && FLevel < kMaxLevel) {
    Exp -= FMaxExp;
    TStatusEntry before = StatusAt(Env(), FLevel);
    SetLevel(FLevel + 1);
    TStatusEntry after = StatusAt(Env(), FLevel);
    ++SkillPoint;
    // Others see the level-up only in a normal field; in an episode just the player is told, and
    // elsewhere no level notice is sent, though the chat text and status lines below always reach
    // the player.
    if (FFieldState == TFieldState::fsNormal)
      SendPacketToArea(MakePacket<TMsgGameHuntCharLvUpNtf>(LevelInfoOf(*this), ID), nullptr);
    else if (FFieldState == TFieldState::fsEpisode)
      SendPacket(MakePacket<TMsgGameCharLvUpNtf>(LevelInfoOf(*this)));
    SendPacket(MakePacket<TMsgGameChatNtf>(
        TChatSpeaker{}, TChatTextColor::ctcBlue, 0, kLevelUpChatText,
        std::vector<std::string>{std::to_string(after.Pow - before.Pow),
                                 std::to_string(after.Speed - before.Speed),
                                 std::to_string(after.Skill - before.Skill),
                                 std::to_string(after.Luck - before.Luck)},
        std::string()));
    SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(*this)));
    SendPacket(MakePacket<TMsgGameSetHpNtf>(CurrentHP()));
    SendPacket(MakePacket<TMsgGameAtkMovChangeNtf>(ID, AtkSpeedF(), MoveSpeedF()));
  }
}

void TChara::CheckDexLevelUp() {
  if (!Weapon) return;
  int w = Weapon->GetWeaponType();
  if (w < 1 || w > 4) return;
  // Only weapon types 1 to 4 have skill experience; one gain can pass several levels, stopping at
  // kMaxDexLevel.
  while (DexExp[w] >= DexExpTable(DexLevel[w]) && DexLevel[w] < kMaxDexLevel) {
    DexExp[w] -= DexExpTable(DexLevel[w]);
    ++DexLevel[w];
    SendPacket(MakePacket<TMsgGameCharDexLvUpNtf>(ID, w, DexLevel[w], DexExp[w], DexExpTable(w)));
  }
}
