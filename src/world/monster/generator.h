// TGenerator: a hunt field's monster generator. It keeps each monster kind (TGeneratorMonsterInfo)
// at its population by spawning on its points in passes, and counts monsters back when they
// leave; TLot / TLotList are the kinds' drop tables. Owned by its field (through
// IFieldGenerator); filled by the score reader, then initialised once. Under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/points.h"
#include "world/monster/field_generator.h"

class TChara;
class TField;
class TKelItem;
class TRandom;
struct THuntMonsterData;
struct TItemTables;
struct TKelItemData;
class TSettings;

struct TLotItem {
  const TKelItemData* Data = nullptr;
  int32_t Kind = 0;  // 2 equipment, 3 consumable, 5 enhancement item
  int32_t Count = 1;
  uint32_t Rate = 0;  // thousandths as loaded; after initialisation the running sum
};

class TLot {
 public:
  // Resolves the item in `tables` by the category in the top byte (2, 3, 5) and the type in the
  // low 24 bits; an unknown item is logged and not added. A rate above 1000 becomes 1000.
  void AddItem(int32_t itemType, int32_t count, uint32_t rate, const TItemTables& tables);
  void Initialize();
  // One draw from `random` for the character: false when the lot is empty, its condition is not
  // met, or nothing is won; otherwise the won item.
  bool CanGetItem(const TChara& target, const TLotItem*& item, TRandom& random) const;
  // The same with the condition already decided and the random value r in 0..denominator-1.
  const TLotItem* Draw(uint32_t r) const;
  int Count() const { return int(FList.size()); }
  uint32_t TotalNumerator() const { return FTotalNumerator; }
  uint32_t TotalDenominator() const { return FTotalDenominator; }
  const std::vector<TLotItem>& Items() const { return FList; }

  bool UseCondition = false;
  std::string ConditionVarName;

 private:
  bool FInitialized = false;
  std::vector<TLotItem> FList;
  uint32_t FTotalNumerator = 0;
  uint32_t FTotalDenominator = 0;
};

class TLotList {
 public:
  void Add(std::unique_ptr<TLot> lot) { FLots.push_back(std::move(lot)); }
  void Initialize();
  const std::vector<std::unique_ptr<TLot>>& Lots() const { return FLots; }

 private:
  std::vector<std::unique_ptr<TLot>> FLots;
};

struct TGeneratorMonsterInfo {
  const THuntMonsterData* MonsterData = nullptr;
  int32_t Count = 0;  // how many more may be spawned now
  bool Active = false;
  TLotList LotList;   // shared by reference with every monster of the kind
};

class TGenerator : public IFieldGenerator {
 public:
  struct TPointInfo {
    TMapPoint Point;
    int32_t Count = 0;
  };

  // Reads GeneratorRespawnTime and FieldSpawnLimit from settings when it needs them (their
  // defaults, 5 s and 200, without settings).
  TGenerator(TField& field, const TSettings* settings);
  ~TGenerator() override;

  void AddPoint(uint16_t x, uint16_t y) { FPoints.push_back({{x, y}, 0}); }
  void AddMonster(std::unique_ptr<TGeneratorMonsterInfo> info) { FRemainMonsters.push_back(std::move(info)); }
  // Sums the population, halves the kinds' counts (never below 1) while it exceeds the limit,
  // initialises the lots. Once.
  void InitGenerator();
  bool Initialized() const { return FInitialized; }

  void Update(bool forced) override;
  void DestroyMonster(int32_t monsterType, int32_t pointIndex) override;

  const std::vector<TPointInfo>& Points() const { return FPoints; }
  const std::vector<std::unique_ptr<TGeneratorMonsterInfo>>& RemainMonsters() const { return FRemainMonsters; }
  int32_t CurrentCount() const { return FCurrentCount; }
  int32_t TotalCount() const { return FTotalCount; }
  // The next spawn point under the threshold after the one used last; -1 when a full cycle
  // finds none.
  int NextPointIndex();

 private:
  void Spawn(TGeneratorMonsterInfo& kind);

  TField* FField;
  int32_t RespawnTime() const;
  int32_t FieldSpawnLimit() const;

  const TSettings* FSettings;
  bool FInitialized = false;
  int FCurrentPointIndex = 0;
  std::vector<TPointInfo> FPoints;
  std::vector<std::unique_ptr<TGeneratorMonsterInfo>> FRemainMonsters;
  int32_t FCurrentCount = 0;
  int32_t FTotalCount = 0;
  uint32_t FFrame = 0;
};

// The field's generator, made on first use when the field has none.
TGenerator& GeneratorOf(TField& field, const TSettings* settings = nullptr);
