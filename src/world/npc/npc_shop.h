// The shop and skill rules behind the NPC shop messages: buying from the shop last opened,
// selling to any NPC, the sell price, buying skills at the skill shop last opened, raising a
// skill's level and setting the skill hot keys. Each checks everything before it changes
// anything. Free functions over the character; under the global lock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/messages/npc_packets.h"

class TChara;
class TGameData;

// The most of one consumable or enhancement item a character may hold after a purchase.
inline constexpr int32_t kMaxHeldCount = 999;

// The skill row exists, its weapon type is 1..4, grade, dexterity and prerequisite are met.
bool CanLearnSkillNow(const TChara& chara, int32_t skillType, const TGameData& data);

struct TNpcTradeResult {
  std::vector<TNpcItemLine> Lines;
  int64_t Total = 0;
};

// Buys each line from the character's EnterShop (caller checks it is open); failed lines become
// zero lines. Money never goes below 0.
TNpcTradeResult NpcBuy(TChara& chara, const std::vector<TNpcItemLine>& lines);
int64_t NpcSellPrice(const TChara& chara, uint32_t itemCode);
// Sells the lines up to the first of type 0; the result's lines are the processed ones as
// received. A line pays only when its count is 1..held, its equipment is held, not worn and not
// already named in this request.
TNpcTradeResult NpcSell(TChara& chara, const std::vector<TNpcItemLine>& lines);

struct TSkillBuyResult {
  uint16_t RC = 1;
  std::vector<int32_t> Learned;
  int64_t Total = 0;
  bool StatusChanged = false;
};
TSkillBuyResult NpcBuySkills(TChara& chara, const std::vector<int32_t>& types, const TGameData& data);

struct TSkillLevelUpResult {
  uint16_t RC = 0;
  int32_t NewType = 0;
  bool StatusChanged = false;
};
// Nothing when the next level's row is missing (no answer).
std::optional<TSkillLevelUpResult> SkillLevelUp(TChara& chara, int32_t skillType, const TGameData& data);
void SetSkillHotKey(TChara& chara, uint8_t page, uint8_t key, int32_t skillType, const TGameData& data);
