// The world's draws (monster drops, critical hits and damage, vending machines) come from the
// random source it is handed: the same seed plays the same game, in any world and any process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "data/monster_data.h"
#include "world/field/field_object.h"
#include "world/monster/monster.h"
#include "world/world_fixture.h"

namespace {

constexpr int32_t kMonsterAttack = 2;  // an attack entry naming a monster

class TSeededDraws : public TWorldFixture {
 public:
  TSeededDraws() {
    Row.MonsterType = 1101;
    Row.Level = 5;
  }

  // Every draw of the world's characters and of `field` comes from a source of that seed.
  TField& SeededField(TRandom& random) {
    DB->Env().Random = &random;
    TField& field = AddField(int32_t(Fields.Count()) + 1, 64, 64, true);
    field.Random = &random;
    return field;
  }
  TMonster& Spawn(TField& field) { return field.Add(std::make_unique<TMonster>(field, 20, 20, Row)); }

  // Whether each of 40 kills of a monster dropping half the time drops.
  std::vector<int> Drops(uint32_t seed) {
    TRandom random(seed);
    Row.DropItemType = 10001;
    Row.DropCount = 1;
    Row.DropRate = 500;
    Row.MaxHP = 10;
    TField& field = SeededField(random);
    TChara& killer = AddChara("looter" + std::to_string(seed) + "_" + std::to_string(Fields.Count()));
    Enter(killer, field, 19, 20);
    std::vector<int> out;
    for (int i = 0; i < 40; ++i) {
      int before = Held(killer);
      TMonster& m = Spawn(field);
      m.Damage(&killer, 10000);
      out.push_back(Held(killer) - before);
      field.Remove(m);
    }
    return out;
  }
  // Damage and hit type of 200 strikes at a monster.
  std::vector<int> Strikes(uint32_t seed) {
    TRandom random(seed);
    Row.DropItemType = 0;
    Row.MaxHP = 1000000;
    TField& field = SeededField(random);
    TChara& fighter = AddChara("fighter" + std::to_string(seed) + "_" + std::to_string(Fields.Count()));
    Enter(fighter, field, 19, 20);
    TMonster& m = Spawn(field);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) {
      TAttackTargetRec target{kMonsterAttack, m.Id(), 20, 20};
      std::vector<TAttackTargetRec> targets{target};
      fighter.AttackTo(i, 10000, target, targets);
      out.push_back(targets[0].Damage);
      out.push_back(targets[0].HitType);
    }
    return out;
  }
  // The products of 40 draws at a machine of five.
  std::vector<int> Vending(uint32_t seed) {
    TRandom random(seed);
    TVMachine machine;
    machine.TotalAmount = 40;
    for (int32_t type = 1; type <= 5; ++type)
      machine.ProductList.push_back(std::make_unique<TVMachineProduct>(TVMachineProduct{type, 1, false}));
    std::vector<int> out;
    for (int i = 0; i < 40; ++i) out.push_back(machine.RandomOne(random)->ItemType);
    return out;
  }

  static int Held(const TChara& chara) {
    int index = chara.CoItemList.IndexOfItemType(10001);
    return index < 0 ? 0 : chara.CoItemList[index].Count;
  }

  THuntMonsterData Row;
};

TEST_F(TSeededDraws, TheSameSeedDrawsTheSameDropsStrikesAndProducts) {
  struct Case {
    const char* Name;
    std::function<std::vector<int>(TSeededDraws&, uint32_t)> Run;
  };
  for (const Case& c : {Case{"drops", &TSeededDraws::Drops}, Case{"strikes", &TSeededDraws::Strikes},
                        Case{"vending", &TSeededDraws::Vending}}) {
    SCOPED_TRACE(c.Name);
    std::vector<int> first = c.Run(*this, 17);
    // The draws vary within a run, so agreeing runs are not agreeing by chance...
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), std::ptrdiff_t(first.size()));
    // ...and a second field, character and source of the same seed play them again.
    EXPECT_EQ(c.Run(*this, 17), first);
  }
}

}  // namespace
