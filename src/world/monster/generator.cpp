/*
 * Keeps a hunt field's monster population. The score reader adds points and kinds, and
 * InitGenerator caps and prepares them once. Update then spawns at most one monster per kind per
 * pass, onto points taken in turn, and DestroyMonster returns a departed monster to its kind's and
 * point's counts. TLot turns each kind's drop entries into cumulative ranges for one random draw
 * per lot.
 */
#include "world/monster/generator.h"

#include <algorithm>

#include "base/log.h"
#include "base/random.h"
#include "base/settings.h"
#include "data/items/item_tables.h"
#include "data/monster_data.h"
#include "protocol/messages/combat_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {
constexpr int kFramesPerSecond = 30;
constexpr uint32_t kMaxRate = 1000;
constexpr double kPointShare = 1.5;  // a point may hold half again its share of the population
}  // namespace

void TLot::AddItem(int32_t itemType, int32_t count, uint32_t rate, const TItemTables& tables) {
  // The top byte selects the item table and the low 24 bits give the type. Any kind other than 2,
  // 3 or 5 finds no data, so it is logged and left out.
  int32_t kind = (itemType >> 24) & 0xFF;
  int32_t type = itemType & 0xFFFFFF;
  const TKelItemData* data = nullptr;
  if (kind == 2) data = tables.BeItems.Find(type);
  else if (kind == 3) data = tables.CoItems.Find(type);
  else if (kind == 5) data = tables.EnItems.Find(type);
  if (!data) {
    LogErrorFormat("存在しないアイテムです. (%d)", type);
    return;
  }
  FList.push_back({data, kind, count, std::min(rate, kMaxRate)});
}

void TLot::Initialize() {
  // The guard matters because a second pass would add the running sums again. Rates 300 and 500
  // become 300 and 800, giving numerator 800 and denominator 2000.
  if (FInitialized) return;
  FInitialized = true;
  uint32_t sum = 0;
  for (TLotItem& item : FList) {
    sum += item.Rate;
    item.Rate = sum;
  }
  FTotalNumerator = sum;
  FTotalDenominator = kMaxRate * uint32_t(FList.size());
}

const TLotItem* TLot::Draw(uint32_t r) const {
  // With those sums, r from 0 to 299 wins the first item, 300 to 799 wins the second, and 800 to
  // 1999 wins nothing. Each item therefore wins with its rate divided by 1000 times the entry
  // count.
  if (r >= FTotalNumerator) return nullptr;
  for (const TLotItem& item : FList)
    if (item.Rate > r) return &item;
  return nullptr;
}

bool TLot::CanGetItem(const TChara& target, const TLotItem*& item, TRandom& random) const {
  item = nullptr;
  // A lot that was never initialised still has numerator 0 and never wins.
  if (FList.empty() || FTotalNumerator == 0 || FTotalDenominator == 0) return false;
  if (UseCondition) {
    const TScriptValue* value = target.Variables.GetValue(ConditionVarName);
    if (!value || !value->IsTrue()) return false;
  }
  item = Draw(uint32_t(random.Below(int(FTotalDenominator))));
  return item != nullptr;
}

void TLotList::Initialize() {
  for (auto& lot : FLots) lot->Initialize();
}

TGenerator::TGenerator(TField& field, const TSettings* settings) : FField(&field), FSettings(settings) {}

TGenerator::~TGenerator() = default;

// Settings are read on every call, so a changed respawn time or limit takes effect on the next
// use.
int32_t TGenerator::RespawnTime() const { return FSettings ? std::max(0, FSettings->GeneratorRespawnTime) : 5; }

int32_t TGenerator::FieldSpawnLimit() const { return FSettings ? std::max(1, FSettings->FieldSpawnLimit) : 200; }

void TGenerator::InitGenerator() {
  if (FInitialized) return;
  auto sum = [this] {
    int32_t total = 0;
    for (auto& kind : FRemainMonsters) total += kind->Count;
    return total;
  };
  // FTotalCount is the population that Update fills up to and stops at.
  FTotalCount = sum();
  int32_t limit = FieldSpawnLimit();
  // Halving stops once every kind is down to 1, so a limit below the number of kinds ends too.
  while (FTotalCount > limit) {
    bool changed = false;
    for (auto& kind : FRemainMonsters) {
      // For example, kinds of 300 and 40 with a limit of 200 halve once to 150 and 20, a total of
      // 170. Kinds of 3 and 2 with a limit of 1 become 1 and 1, and the next pass changes nothing.
      int32_t halved = std::max(1, kind->Count / 2);
      if (halved != kind->Count) changed = true;
      kind->Count = std::min(kind->Count, halved);
    }
    FTotalCount = sum();
    if (!changed) break;
  }
  for (auto& kind : FRemainMonsters) kind->LotList.Initialize();
  FInitialized = true;
}

int TGenerator::NextPointIndex() {
  int points = int(FPoints.size());
  if (points == 0) return -1;
  // For example, 40 monsters over 4 points gives a threshold of 15, and a point is passed over
  // while it holds 15 or more.
  int threshold = std::max(1, int(double(FTotalCount) / points * kPointShare));
  // One full cycle at most: with every point at the threshold there is no place this pass.
  for (int tries = 0; tries < points; ++tries) {
    // The index advances before the check, so the first spawn lands on point 1, not point 0.
    FCurrentPointIndex = (FCurrentPointIndex + 1) % points;
    if (FPoints[FCurrentPointIndex].Count < threshold) return FCurrentPointIndex;
  }
  return -1;
}

void TGenerator::Spawn(TGeneratorMonsterInfo& kind) {
  int index = NextPointIndex();
  if (index < 0) return;
  TPointInfo& point = FPoints[index];
  auto monster = std::make_unique<TMonster>(*FField, point.Point.X, point.Point.Y, *kind.MonsterData);
  // The generator and point index let the monster report back through DestroyMonster. The lot list
  // is the kind's own, referenced by pointer, so a kind must outlive its monsters.
  monster->SetGenerator(this, index);
  monster->LotList = &kind.LotList;
  monster->Active = kind.Active;
  TMonster& added = FField->Add(std::move(monster));
  FField->SendPacketToArea(MakePacket<TMsgGameMonSpawnNtf>(MonsterInfoOf(added)), added.Point(), nullptr);
  ++point.Count;
  // The kind's Count falls as it spawns and rises again in DestroyMonster, so it always holds how
  // many more may be spawned.
  --kind.Count;
  ++FCurrentCount;
}

void TGenerator::Update(bool forced) {
  // Nothing spawns once the live count reaches the capped total.
  if (FPoints.empty() || FRemainMonsters.empty() || FCurrentCount >= FTotalCount) return;
  if (!forced) {
    ++FFrame;
    // With the default 5 seconds this is 150 frames between passes. A forced update skips the wait
    // and spawns at once.
    if (FFrame < uint32_t(RespawnTime() * kFramesPerSecond)) return;
    FFrame = 0;
  }
  for (auto& kind : FRemainMonsters)
    if (kind->Count > 0 && kind->MonsterData) Spawn(*kind);
}

void TGenerator::DestroyMonster(int32_t monsterType, int32_t pointIndex) {
  // An out-of-range index, -1 included, leaves the points alone. The first kind with the monster's
  // type gets the monster back, and an unknown type changes no count.
  if (pointIndex >= 0 && size_t(pointIndex) < FPoints.size()) --FPoints[pointIndex].Count;
  for (auto& kind : FRemainMonsters) {
    if (kind->MonsterData && kind->MonsterData->MonsterType == monsterType) {
      ++kind->Count;
      --FCurrentCount;
      return;
    }
  }
}

TGenerator& GeneratorOf(TField& field, const TSettings* settings) {
  // A missing generator, or one of another IFieldGenerator type, is replaced by a new, empty
  // TGenerator.
  if (auto* generator = dynamic_cast<TGenerator*>(field.Generator.get())) return *generator;
  field.Generator = std::make_unique<TGenerator>(field, settings);
  return static_cast<TGenerator&>(*field.Generator);
}
