// The monster state machine frame by frame on small open fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "data/monster_data.h"
#include "protocol/message_ids.h"
#include "world/monster/monster.h"
#include "world/world_fixture.h"

namespace {
// Each monster frame sees the same time, so nothing in the test depends on the wall clock.
uint32_t FixedNow() { return 100000; }

class TMonsterTest : public TWorldFixture {
 protected:
  // The row has 700 HP, level 5, 100 experience and no drop. Tests may change it before Spawn so
  // that the new monster is built from the changed values.
  TMonsterTest() {
    Row.MonsterType = 1101;
    Row.MaxHP = 700;
    Row.Level = 5;
    Row.Exp = 100;
    Row.DropItemType = 0;
  }

  // The clock is set before the monster joins the field. The returned monster is owned by the
  // field, which is why tests end with field.Remove.
  TMonster& Spawn(TField& field, uint16_t x, uint16_t y, bool active) {
    field.Now = &FixedNow;
    TMonster& m = field.Add(std::make_unique<TMonster>(field, x, y, Row));
    m.Active = active;
    return m;
  }
  static void Run(TMonster& m, int frames) {
    for (int i = 0; i < frames; ++i) m.Update();
  }
  // The bodies of the messages of one ID the character received.
  std::vector<IKelPacket> Received(const TChara& chara, uint16_t id) {
    std::vector<IKelPacket> out;
    // Sent holds every packet sent to the character, in order.
    for (const auto& p : ConnectionOf(chara).Sent)
      if (p->ID() == id) out.push_back(p);
    return out;
  }

  THuntMonsterData Row;
};
}  // namespace

// An inactive monster over 6000 frames must stay within 8 cells of (30, 30) on each axis and must
// leave that cell at least once.
TEST_F(TMonsterTest, WandersWithinEightCellsOfItsSpawnPoint) {
  TField& field = AddField(1, 64, 64, true);
  TMonster& m = Spawn(field, 30, 30, false);
  bool moved = false;
  for (int i = 0; i < 6000; ++i) {
    m.Update();
    EXPECT_LE(std::abs(m.Point().X - 30), 8);
    EXPECT_LE(std::abs(m.Point().Y - 30), 8);
    moved = moved || !(m.Point() == TMapPoint{30, 30});
  }
  EXPECT_TRUE(moved);
}

// near is closer, but own stands in the monster's own block, so own is chosen. The ownership
// notice, whose body starts with the monster ID, still reaches near.
TEST_F(TMonsterTest, SearchTakesItsOwnBlockFirstAndAnnouncesOwnership) {
  TField& field = AddField(1, 64, 64, true);
  TChara& near = AddChara("near");
  TChara& own = AddChara("own");
  Enter(near, field, 24, 20);  // the block to the right, two cells away
  Enter(own, field, 17, 17);   // the monster's own block, five cells away
  TMonster& m = Spawn(field, 22, 20, true);
  m.Update();  // a new monster may act at once
  EXPECT_EQ(m.Target(), &own);
  auto acquired = Received(near, idTMsgGameMonsterOwnershipAcquiredNtf);
  ASSERT_EQ(acquired.size(), 1u);
  EXPECT_EQ(TRecordingConnection::BodyInt32(acquired[0], 0), m.Id());
  EXPECT_EQ(m.State, TMonsterState::stChase);
}

TEST_F(TMonsterTest, LosesATargetThatLeavesTheTerritoryAndHealsFully) {
  TField& field = AddField(1, 80, 80, true);
  TChara& chara = AddChara("runner");
  Enter(chara, field, 21, 20);
  TMonster& m = Spawn(field, 20, 20, true);
  m.Update();
  ASSERT_EQ(m.Target(), &chara);
  m.SetCurrentHp(10);
  // The character moves 16 cells east of the spawn point. Within two frames the monster drops the
  // target, refills from 10 HP to its maximum, and sends one ownership lost notice and one HP
  // notice.
  chara.SetPoint({36, 20});  // 16 cells from the spawn point: outside
  Run(m, 2);
  EXPECT_EQ(m.Target(), nullptr);
  EXPECT_EQ(m.CurrentHp(), m.MaxHp());
  EXPECT_EQ(Received(chara, idTMsgGameMonsterOwnershipLostNtf).size(), 1u);
  EXPECT_EQ(Received(chara, idTMsgGameMonHpInfoNtf).size(), 1u);
}

TEST_F(TMonsterTest, AttacksOncePerSixtyFramesWithTheSpreadOfItsHp) {
  TField& field = AddField(1, 64, 64, true);
  TChara& chara = AddChara("tank");
  chara.SetLevel(50);  // defence 60 * 65, so 19 less damage
  chara.CalcStatus(true);
  Enter(chara, field, 21, 20);
  TMonster& m = Spawn(field, 20, 20, true);
  m.SetTarget(&chara);
  ASSERT_EQ(m.State, TMonsterState::stAttack);
  int lowest = 1000, highest = 0, misses = 0, hits = 0;
  for (int i = 0; i < 60 * 400; ++i) {
    // HP is refilled every frame so the character never dies and all 400 attacks land on it.
    chara.SetCurrentHP(chara.MaxHP());
    m.Update();
  }
  auto attacks = Received(chara, idTMsgGameMonAttackNtf);
  EXPECT_EQ(attacks.size(), 400u);
  // Adding back Def / 200 turns each sent damage into the raw roll, which must lie between 93 and
  // 107.
  int32_t defence = chara.Def() / 200;
  for (const auto& a : attacks) {
    int32_t damage = TRecordingConnection::BodyInt32(a, 16);
    // Hit type is the byte at body offset 29, and the damage is the Int32 at body offset 16. Type
    // 2 is a miss with 0 damage.
    uint8_t hitType = a->Frame()[TKelPacket::kHeaderSize + 29];
    if (hitType == 2) {
      ++misses;
      EXPECT_EQ(damage, 0);
      continue;
    }
    ++hits;
    lowest = std::min(lowest, damage + defence);
    highest = std::max(highest, damage + defence);
  }
  // 700 HP: 100 with a spread of 7.
  EXPECT_GE(lowest, 93);
  EXPECT_LE(highest, 107);
  EXPECT_LE(lowest, 95);
  EXPECT_GE(highest, 104);
  // About 80 of the 400 attacks are expected to miss, so the bounds of 40 misses and 280 hits
  // leave room for chance.
  EXPECT_GT(misses, 40);  // one in five misses
  EXPECT_GT(hits, 280);
}

TEST_F(TMonsterTest, StepsOffTheCellOfItsTargetBeforeAttacking) {
  TField& field = AddField(1, 64, 64, true);
  TChara& chara = AddChara("onit");
  Enter(chara, field, 20, 20);
  // The monster starts on its target's cell, so SetTarget gives chase instead of attack until it
  // has stepped to a neighbouring cell.
  TMonster& m = Spawn(field, 20, 20, true);
  m.SetTarget(&chara);
  EXPECT_EQ(m.State, TMonsterState::stChase);
  for (int i = 0; i < 100 && m.State != TMonsterState::stAttack; ++i) m.Update();
  EXPECT_EQ(m.State, TMonsterState::stAttack);
  EXPECT_FALSE(m.Point() == chara.Point());
  EXPECT_LE(std::abs(m.Point().X - chara.Point().X), 1);
  EXPECT_LE(std::abs(m.Point().Y - chara.Point().Y), 1);
}

TEST_F(TMonsterTest, ExperienceFallsWithTheLevelDifference) {
  struct TCase {
    int32_t CharaLevel, MonsterLevel, Expected;
  } cases[] = {{20, 20, 1000}, {21, 20, 996}, {35, 20, 120}, {4, 20, 1}, {36, 20, 1},
               {0, 1, 1000}, {1, 0, 1000}};
  // The first argument is the base experience. With equal levels it is paid in full. One level
  // above the monster gives 996 and fifteen above gives 120. Sixteen levels apart in either
  // direction gives 1, and a level of 0 on either side gives the full 1000.
  for (auto c : cases)
    EXPECT_EQ(TMonster::ExpFor(1000, c.CharaLevel, c.MonsterLevel), c.Expected) << c.CharaLevel << " " << c.MonsterLevel;
}

TEST_F(TMonsterTest, AValidOwnerIsCreditedInsteadOfTheKiller) {
  TField& field = AddField(1, 64, 64, true);
  TChara& owner = AddChara("owner");
  TChara& killer = AddChara("killer");
  Enter(owner, field, 21, 20);
  Enter(killer, field, 19, 20);
  TMonster& m = Spawn(field, 20, 20, true);
  m.SetTarget(&owner);
  // Experience and level are compared as a sum, so a gain counts whether it shows in Exp or in
  // Level.
  int32_t before = owner.Exp + owner.Level();
  m.Damage(&killer, 10000);
  EXPECT_TRUE(m.IsDead());
  EXPECT_GT(owner.Exp + owner.Level(), before);
  EXPECT_EQ(killer.Exp, 0);
  auto dead = Received(killer, idTMsgGameHuntMonDeadNtf);
  ASSERT_EQ(dead.size(), 1u);
  // The death notice's Int32 at body offset 8 names the credited character, which here is the
  // target, not the killer.
  EXPECT_EQ(TRecordingConnection::BodyInt32(dead[0], 8), owner.ID);
  // The dead monster is taken off the field only after the checks.
  field.Remove(m);
}

TEST_F(TMonsterTest, DropsGoToTheCreditedCharacterAndAreAnnounced) {
  Row.DropItemType = 10001;
  Row.DropCount = 2;
  Row.DropRate = 1000;  // always: 1000 >= Random(1000)
  TField& field = AddField(1, 64, 64, true);
  TChara& killer = AddChara("looter");
  Enter(killer, field, 19, 20);
  TMonster& m = Spawn(field, 20, 20, false);
  // A negative index means the character holds none of the item, so the count starts from 0.
  int before = killer.CoItemList.IndexOfItemType(10001) >= 0
                   ? killer.CoItemList[killer.CoItemList.IndexOfItemType(10001)].Count
                   : 0;
  m.Damage(&killer, 10000);
  int index = killer.CoItemList.IndexOfItemType(10001);
  ASSERT_GE(index, 0);
  EXPECT_EQ(killer.CoItemList[index].Count, before + 2);
  auto dead = Received(killer, idTMsgGameHuntMonDeadNtf);
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_EQ(TRecordingConnection::BodyInt32(dead[0], 8), killer.ID) << "no target: the killer";
  // Word 1 after the character's experience: one item line.
  EXPECT_EQ(dead[0]->Frame()[TKelPacket::kHeaderSize + 20], 1);
  EXPECT_EQ(Received(killer, idTMsgGameHuntCharExpUpNtf).size(), 1u);
  field.Remove(m);
}
