// Generators (population, halving, spawn points, respawn), drop lots and the generator element
// of the score files.
#include "world/monster/generator.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "base/settings.h"
#include "data/data_test_support.h"
#include "data/game_data.h"
#include "world/monster/generator_reader.h"
#include "world/monster/monster.h"
#include "world/world_fixture.h"

namespace {
// Three hunt monster rows, types 1101, 1102 and 1103, sit at indices 0 to 2 of Data.HuntMonsters.
// Generator kinds point into Data, which lives as long as the fixture.
class TGeneratorTest : public TWorldFixture {
 protected:
  TGeneratorTest() {
    AddItemRows(Data.Items);  // what the score reader resolves drops in
    for (int32_t type : {1101, 1102, 1103}) {
      auto row = std::make_unique<THuntMonsterData>();
      row->HuntFieldID = 0;
      row->MonsterType = type;
      row->MaxHP = 50;
      row->Level = 1;
      row->Exp = 3;
      Data.HuntMonsters.Add(std::move(row));
    }
  }
  // Index picks the row in Data.HuntMonsters (0 to 2). Count is the kind's wanted population.
  void AddKind(TGenerator& g, int index, int32_t count, bool active = false) {
    auto kind = std::make_unique<TGeneratorMonsterInfo>();
    kind->MonsterData = &Data.HuntMonsters[index];
    kind->Count = count;
    kind->Active = active;
    g.AddMonster(std::move(kind));
  }
  // Gives the counts in RemainMonsters order, so a case can compare them whole with its expected
  // vector.
  std::vector<int32_t> Counts(const TGenerator& g) {
    std::vector<int32_t> out;
    for (auto& kind : g.RemainMonsters()) out.push_back(kind->Count);
    return out;
  }

  TGameData Data;
  TSettings Settings;
};
}  // namespace

// Counts are halved while their total exceeds the limit, and no count goes below 1. With limit 10,
// {1, 30} totals 31 and becomes {1, 15}, which totals 16 and becomes {1, 7}, a total of 8. With
// limit 200, {100, 100} totals exactly 200 and stays as it is.
TEST_F(TGeneratorTest, HalvingBringsThePopulationUnderTheLimitAndStopsAtOne) {
  struct TCase {
    int32_t Limit;
    std::vector<int32_t> Counts, Expected;
  } cases[] = {
      {200, {150, 100}, {75, 50}},
      {200, {100, 100}, {100, 100}},
      {1, {3, 1, 40}, {1, 1, 1}},  // a limit below the number of kinds still ends
      {10, {1, 30}, {1, 7}},
  };
  for (const TCase& c : cases) {
    Settings.FieldSpawnLimit = c.Limit;
    // Each case gets a fresh field, with an ID one past the current field count, so no generator
    // sees another's monsters.
    TField& field = AddField(int32_t(Fields.Count()) + 1, 32, 32, true);
    TGenerator g(field, &Settings);
    for (size_t i = 0; i < c.Counts.size(); ++i) AddKind(g, int(i), c.Counts[i]);
    // The halving happens here, before any monster spawns.
    g.InitGenerator();
    EXPECT_EQ(Counts(g), c.Expected) << c.Limit;
  }
}

TEST_F(TGeneratorTest, SpawnPointsRespectTheThresholdAndGiveUpAfterOneCycle) {
  TField& field = AddField(1, 32, 32, true);
  TGenerator g(field, &Settings);
  // Four points along row 4, at x 4, 8, 12 and 16.
  for (int i = 0; i < 4; ++i) g.AddPoint(uint16_t(4 + 4 * i), 4);
  AddKind(g, 0, 12);
  g.InitGenerator();
  for (int i = 0; i < 12; ++i) g.Update(true);
  EXPECT_EQ(g.CurrentCount(), 12);
  EXPECT_EQ(field.MonsterList().size(), 12u);
  // Threshold Trunc(12 / 4 * 1.5) = 4: after freeing the monsters of points 1 to 3 and
  // spawning again, no point holds more than 4.
  std::vector<TMonster*> freed;
  // Only the monsters of point 0 are kept. The others are gathered first so that no removal
  // changes MonsterList while it is being walked.
  for (auto& [id, m] : field.MonsterList())
    if (m->GeneratorPointIndex() != 0) freed.push_back(m.get());
  for (TMonster* m : freed) field.Remove(*m);
  // Removing through the field also lowers the generator's count, so the three monsters left all
  // belong to point 0.
  EXPECT_EQ(g.CurrentCount(), 3);
  for (int i = 0; i < 20; ++i) g.Update(true);
  EXPECT_EQ(g.CurrentCount(), 12);
  for (const auto& point : g.Points()) EXPECT_LE(point.Count, 4);
  // Clearing the field resets both the generator's total and every point's count.
  field.ClearMonsters();
  EXPECT_TRUE(field.MonsterList().empty());
  EXPECT_EQ(g.CurrentCount(), 0);
  for (const auto& point : g.Points()) EXPECT_EQ(point.Count, 0);

  // A single point with a population of 1 has threshold Trunc(1 / 1 * 1.5) = 1, which one spawn
  // reaches.
  TField& small = AddField(2, 8, 8, true);
  TGenerator one(small, &Settings);
  one.AddPoint(2, 2);
  AddKind(one, 0, 1);
  one.InitGenerator();
  one.Update(true);
  EXPECT_EQ(one.NextPointIndex(), -1) << "every point at its threshold";
}

TEST_F(TGeneratorTest, RespawnsAfterTheRespawnTime) {
  Settings.GeneratorRespawnTime = 2;
  TField& field = AddField(1, 32, 32, true);
  TGenerator g(field, &Settings);
  g.AddPoint(10, 10);
  AddKind(g, 0, 1);
  AddKind(g, 1, 1);
  g.InitGenerator();
  // With a respawn time of 2, the first 59 idle updates spawn nothing.
  for (int i = 0; i < 59; ++i) g.Update(false);
  EXPECT_EQ(g.CurrentCount(), 0);
  g.Update(false);
  EXPECT_EQ(g.CurrentCount(), 2) << "one monster of each kind per pass";
}

TEST_F(TGeneratorTest, LotsWinWithTheirRates) {
  TLot lot;
  // Rates are numerators over the lot's total denominator.
  lot.AddItem(0x03000000 | 10001, 2, 300, Items);
  lot.AddItem(0x03000000 | 10005, 1, 200, Items);
  lot.AddItem(0x03000000 | 4242, 1, 500, Items);  // no such item: not added
  lot.Initialize();
  ASSERT_EQ(lot.Count(), 2);
  // The unknown item adds nothing, and Initialize settles the denominator at 2000.
  ASSERT_EQ(lot.TotalDenominator(), 2000u);
  int first = 0, second = 0, none = 0;
  // Walking every roll from 0 to 1999 once checks the exact windows: 300 rolls pick the first
  // item, 200 pick the second and the remaining 1500 pick nothing.
  for (uint32_t r = 0; r < lot.TotalDenominator(); ++r) {
    const TLotItem* item = lot.Draw(r);
    if (!item) ++none;
    else if (item->Data->ItemType == 10001) ++first;
    else ++second;
  }
  EXPECT_EQ(first, 300);
  EXPECT_EQ(second, 200);
  EXPECT_EQ(none, 1500);

  TChara& chara = AddChara("lucky");
  const int draws = 20000;
  int wins = 0;
  for (int i = 0; i < draws; ++i) {
    const TLotItem* item = nullptr;
    // The && relies on CanGetItem setting item whenever it returns true.
    if (lot.CanGetItem(chara, item, Random) && item->Data->ItemType == 10001) ++wins;
  }
  // p = 0.15: within five standard deviations (about 0.0125) of the expectation.
  EXPECT_NEAR(double(wins) / draws, 0.15, 0.0125);

  lot.UseCondition = true;
  // The variable is then stored as "key": the lookup ignores case, and "0" counts as false while
  // "yes" lets the draw happen.
  lot.ConditionVarName = "Key";
  const TLotItem* item = nullptr;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(lot.CanGetItem(chara, item, Random)) << "missing variable";
  chara.Variables.Add("key", "0");
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(lot.CanGetItem(chara, item, Random)) << "false variable";
  chara.Variables.GetValue("key")->SetStr("yes");
  bool won = false;
  // The loop stops at the first win, because the 15% rate can still lose many times in a row.
  for (int i = 0; i < 200 && !won; ++i) won = lot.CanGetItem(chara, item, Random);
  EXPECT_TRUE(won);
}

// The second point also carries a y child element. Counts above 100 and the unknown type 9999 are
// skipped. In the first drop, count 5000 is capped at 999, count 0 is raised to 1, rate 5000 is
// lowered to 1000 and rate -4 adds nothing. The third drop has no rate and is dropped. The
// conditioned drop keeps its flag.
TEST_F(TGeneratorTest, ReadsTheGeneratorElement) {
  TField& field = AddField(1, 32, 32, true);
  field.Generator = std::make_unique<TGenerator>(field, &Settings);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<generator>
      <point x="3" y="4"/><point x="5" y="6"><y>9</y></point>
      <monster type="1101" count="100" active="TRUE">
        <drop><coitem type="10001" count="5000" rate="5000"/><coitem type="10005" count="0" rate="-4"/></drop>
        <drop condition="quest"><enitem type="3" rate="10"/></drop>
        <drop><coitem type="10001"/></drop>
      </monster>
      <monster type="1102" count="101"/>
      <monster type="9999" count="1"/>
    </generator>)"));
  ReadGenerator(field, doc.child("generator"), Data);
  auto& g = static_cast<TGenerator&>(*field.Generator);
  EXPECT_TRUE(g.Initialized());
  ASSERT_EQ(g.Points().size(), 2u);
  ASSERT_EQ(g.RemainMonsters().size(), 1u) << "count 101 and unknown types are skipped";
  const TGeneratorMonsterInfo& kind = *g.RemainMonsters()[0];
  EXPECT_EQ(kind.Count, 100);
  EXPECT_TRUE(kind.Active);
  ASSERT_EQ(kind.LotList.Lots().size(), 2u) << "a drop without a rate is discarded";
  const TLot& lot = *kind.LotList.Lots()[0];
  ASSERT_EQ(lot.Count(), 2);
  EXPECT_EQ(lot.Items()[0].Count, 999);
  EXPECT_EQ(lot.Items()[1].Count, 1);
  EXPECT_EQ(lot.TotalNumerator(), 1000u) << "5000 is lowered to 1000; a negative rate never wins";
  EXPECT_TRUE(kind.LotList.Lots()[1]->UseCondition);

  TField& other = AddField(2, 32, 32, true);
  // The cell under the first point (3, 4) is made unwalkable, so reading the same element again
  // leaves the generator uninitialized and logs an error.
  other.MData().SetCell(3, 4, false);
  other.Generator = std::make_unique<TGenerator>(other, &Settings);
  TCapturedRun run = CaptureRun([&] { ReadGenerator(other, doc.child("generator"), Data); });
  EXPECT_FALSE(static_cast<TGenerator&>(*other.Generator).Initialized());
  ASSERT_FALSE(run.ErrorLines.empty());
}
