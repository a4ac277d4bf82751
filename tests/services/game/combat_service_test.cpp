// Fighting on the school service with our client: attacking a monster of the back hill to death
// brings the answers, the death with experience and the experience notice; a request that names
// a monster twice or a monster that is gone is answered without double damage.
#include <gtest/gtest.h>

#include <mutex>

#include "data/monster_data.h"
#include "places/game_world.h"
#include "protocol/message_ids.h"
#include "protocol/packet_reader.h"
#include "services/game/world_players.h"
#include "support/expected_bytes.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/monster/generator.h"
#include "world/monster/monster.h"

namespace {

using namespace client;

constexpr int32_t kHillID = 91;
// The hunter warps to this cell and the lone monster is put one cell east of it, at (49, 48),
// which is also the cell that MonsterTarget names.
constexpr TMapPoint kHillSpot{48, 48};
constexpr int32_t kBambooSword = 110001;

// Each helper takes the world lock itself, so the tests can call them between requests without
// locking.
class CombatService : public WorldPlayers {
 protected:
  // A player with a sword on the back hill, and a lone monster next to it.
  std::unique_ptr<TInProcessPlayer> HunterWithMonster(const std::string& name, int32_t& monsterID) {
    auto player = InTown(name);
    // The set-up changes the world directly, so everything up to the final Sync runs under the
    // world lock.
    std::lock_guard guard(World().Lock());
    TGameWorld& world = World().World();
    TChara& chara = *world.Charas().TryGetByCharaID(player->CharaID());
    // The sword is put into the bag first and then equipped by its item ID. The equip result is
    // checked because the attack IDs asserted later depend on the sword's attack row.
    int index = chara.BeItemList.Add(kBambooSword);
    EXPECT_TRUE(chara.DoEquip(chara.BeItemList[index].ID, false));
    chara.StartMoveToField(kHillID, kHillSpot.X, kHillSpot.Y, TMoveMethod::mmWarp);
    TField& hill = *world.Fields().FindByID(kHillID);
    // The hill's own monsters would join the fight; this test wants one.
    std::vector<TMonster*> others;
    // The pointers are collected first and removed in a second loop, because removing monsters
    // inside the first loop would change the list being walked.
    for (auto& [id, m] : hill.MonsterList()) others.push_back(m.get());
    for (TMonster* m : others) hill.Remove(*m);
    TMonster& m = hill.Add(std::make_unique<TMonster>(hill, kHillSpot.X + 1, kHillSpot.Y,
                                                      *world.Data().HuntMonsters.Find(1101)));
    // The ID goes back through the out parameter because the return value is the player.
    monsterID = m.Id();
    // The frames caused by the set-up are read here and thrown away, so a test's own Sync sees
    // only the answers to its requests.
    Sync(*player);
    return player;
  }
  // This returns null once the monster has left the hill's list, which the tests take as the sign
  // of its death.
  TMonster* Monster(int32_t id) {
    std::lock_guard guard(World().Lock());
    TField& hill = *World().World().Fields().FindByID(kHillID);
    auto it = hill.MonsterList().find(id);
    return it == hill.MonsterList().end() ? nullptr : it->second.get();
  }
  // Every monster target here uses kind 2, the monster ID and the monster's cell at X+1.
  static TAttackTargetRec MonsterTarget(int32_t id) { return {2, id, kHillSpot.X + 1, kHillSpot.Y}; }
};

TEST_F(CombatService, AttackingAMonsterToDeathGivesExperience) {
  int32_t monsterID = 0;
  auto hunter = HunterWithMonster("hunter", monsterID);
  std::vector<TFrame> frames;
  // The 300 rounds bound the loop if the monster never dies. The loop stops as soon as the monster
  // is gone.
  for (int i = 0; i < 300 && Monster(monsterID); ++i) {
    // The monster is named both as the main target and as the only entry of the list.
    hunter->School->Send(TMsgGameAttackReq(0, MonsterTarget(monsterID), {MonsterTarget(monsterID)}));
    for (TFrame& f : Sync(*hunter)) frames.push_back(std::move(f));
  }
  ASSERT_EQ(Monster(monsterID), nullptr) << "the monster died";
  std::vector<TFrame> answers = OfID(frames, idTMsgGameAttackAns);
  ASSERT_FALSE(answers.empty());
  TAttackResult first = ReadAttackAns(answers[0]);
  EXPECT_EQ(first.CharaID, hunter->CharaID());
  // Attack number 0 and the sword's row 12 give 0 + 12 * 100 + 1 = 1201.
  EXPECT_EQ(first.SkillID, 0 + 12 * 100 + 1) << "attack number + the sword's attack row x 100 + 1";
  ASSERT_EQ(first.Targets.size(), 1u);
  // Here a hit type below 2 counts as a hit, and 3 is the miss given to refused or vanished
  // targets.
  EXPECT_LT(first.Targets[0].HitType, 2);
  // The ownership notice comes once for the whole fight, not once per attack.
  EXPECT_EQ(OfID(frames, idTMsgGameMonsterOwnershipAcquiredNtf).size(), 1u);
  // The gauge: 600 for the first hit, then 15 more per combo step (the requests come at once).
  std::vector<TFrame> gauge = OfID(frames, idTMsgGameUpdateChargePointNtf);
  ASSERT_GE(gauge.size(), 2u);
  // The gauge value is the 32-bit integer that follows the first 8 bytes of the body.
  auto gaugeOf = [](const TFrame& f) {
    TPacketReader r = BodyReader(f);
    r.ReadSeek(8);
    return r.ReadInt32();
  };
  EXPECT_EQ(gaugeOf(gauge[0]), 600);
  // The second notice holds the running total. It is the first 600 plus 600 + 15 for the first
  // combo step, so 1215.
  EXPECT_EQ(gaugeOf(gauge[1]), 600 + 615);

  std::vector<TFrame> deaths = OfID(frames, idTMsgGameHuntMonDeadNtf);
  ASSERT_EQ(deaths.size(), 1u);
  THuntMonDead dead = ReadHuntMonDeadNtf(deaths[0]);
  EXPECT_EQ(dead.MonsterID, monsterID);
  EXPECT_EQ(dead.CharaID, hunter->CharaID());
  // The hunter and the monster are of the same level, so the reward is the monster's own
  // experience with nothing scaled.
  EXPECT_EQ(dead.Exp, 4) << "same level: the monster's experience";
  ASSERT_EQ(OfID(frames, idTMsgGameHuntCharExpUpNtf).size(), 1u);

  // Attacking the dead monster again: hit type 3 and its removal.
  hunter->School->Send(TMsgGameAttackReq(0, MonsterTarget(monsterID), {MonsterTarget(monsterID)}));
  std::vector<TFrame> after = Sync(*hunter);
  ASSERT_EQ(OfID(after, idTMsgGameAttackAns).size(), 1u);
  // The monster is already gone from the hill, so the answer still comes but the target is a miss.
  EXPECT_EQ(ReadAttackAns(OfID(after, idTMsgGameAttackAns)[0]).Targets[0].HitType, 3);
  EXPECT_EQ(OfID(after, idTMsgGameTriggerActionNtf).size(), 1u);
}

TEST_F(CombatService, RepeatedAndFreedTargetsCountOnce) {
  int32_t monsterID = 0;
  auto hunter = HunterWithMonster("doubler", monsterID);
  TAttackTargetRec monster = MonsterTarget(monsterID);
  // ID 999999 names no monster, and `far` names the live monster but at cell (0, 0), away from
  // where it stands.
  TAttackTargetRec gone = MonsterTarget(999999);
  TAttackTargetRec far{2, monsterID, 0, 0};
  int32_t before = Monster(monsterID)->CurrentHp();
  // The list is: the monster, a missing ID, a wrong cell, then the monster again. Only the first
  // entry may deal damage.
  hunter->School->Send(TMsgGameAttackReq(0, monster, {monster, gone, far, monster}));
  std::vector<TFrame> frames = Sync(*hunter);
  ASSERT_EQ(OfID(frames, idTMsgGameAttackAns).size(), 1u);
  TAttackResult answer = ReadAttackAns(OfID(frames, idTMsgGameAttackAns)[0]);
  ASSERT_EQ(answer.Targets.size(), 4u);
  EXPECT_LT(answer.Targets[0].HitType, 2);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(answer.Targets[i].HitType, 3) << i;
    EXPECT_EQ(answer.Targets[i].Damage, 0) << i;
  }
  ASSERT_NE(Monster(monsterID), nullptr);
  // The HP dropped by exactly the first entry's damage, which shows the repeated entry dealt
  // nothing.
  EXPECT_EQ(Monster(monsterID)->CurrentHp(), before - answer.Targets[0].Damage);

  // A list longer than the bound is cut to its first entries.
  std::vector<TAttackTargetRec> many(40, monster);
  hunter->School->Send(TMsgGameAttackReq(0, monster, many));
  frames = Sync(*hunter);
  ASSERT_EQ(OfID(frames, idTMsgGameAttackAns).size(), 1u);
  // Of the 40 entries sent, only the first 16 are answered.
  EXPECT_EQ(ReadAttackAns(OfID(frames, idTMsgGameAttackAns)[0]).Targets.size(), 16u);

  // A charge attack without a charge point changes nothing and is answered as a miss.
  hunter->School->Send(TMsgGameSkillActiveReq(1, 1, monster, {monster}));
  EXPECT_EQ(ReadSkillActiveAns(OfID(Sync(*hunter), idTMsgGameSkillActiveAns).at(0)).Targets.at(0).HitType, 3);
}

TEST_F(CombatService, RequestsOutOfReachWithoutChargeOrFromTheDeadChangeNothing) {
  int32_t monsterID = 0;
  auto hunter = HunterWithMonster("refused", monsterID);
  TAttackTargetRec monster = MonsterTarget(monsterID);
  {
    std::lock_guard guard(World().Lock());
    Monster(monsterID)->SetPosition({kHillSpot.X + 13, kHillSpot.Y});  // beyond the reach of 12
  }
  hunter->School->Send(TMsgGameAttackReq(0, monster, {monster}));
  std::vector<TFrame> frames = Sync(*hunter);
  ASSERT_EQ(OfID(frames, idTMsgGameAttackAns).size(), 1u);
  EXPECT_EQ(ReadAttackAns(OfID(frames, idTMsgGameAttackAns)[0]).Targets[0].HitType, 3);
  // A refused attack leaves the monster without a target.
  EXPECT_EQ(Monster(monsterID)->Target(), nullptr) << "an unreachable monster is not provoked";

  // A skill ID outside the skill table is a charge attack: without a charge point, a miss.
  hunter->School->Send(TMsgGameSkillActiveReq(987654, 1, monster, {monster}));
  // Skill ID 987654 is not in the skill table, so the request takes the charge-attack path.
  EXPECT_EQ(ReadSkillActiveAns(OfID(Sync(*hunter), idTMsgGameSkillActiveAns).at(0)).Targets.at(0).HitType, 3);

  {
    std::lock_guard guard(World().Lock());
    // The monster is moved back within reach, so the hunter's zero HP is the only reason left for
    // a refusal.
    Monster(monsterID)->SetPosition({kHillSpot.X + 1, kHillSpot.Y});
    World().World().Charas().TryGetByCharaID(hunter->CharaID())->SetCurrentHP(0);
  }
  int32_t hp = Monster(monsterID)->CurrentHp();
  hunter->School->Send(TMsgGameAttackReq(0, monster, {monster}));
  EXPECT_EQ(ReadAttackAns(OfID(Sync(*hunter), idTMsgGameAttackAns).at(0)).Targets.at(0).HitType, 3)
      << "the dead do not fight";
  EXPECT_EQ(Monster(monsterID)->CurrentHp(), hp);
}

TEST_F(CombatService, RefusedSkillsAndAttacksAreAnsweredToTheSenderWithEveryTargetMissed) {
  int32_t monsterID = 0;
  auto hunter = HunterWithMonster("refusals", monsterID);
  TAttackTargetRec monster = MonsterTarget(monsterID);
  // The weapon type and the attack row are read from the equipped weapon, so the expected bytes
  // follow the sword actually held.
  int32_t weaponType = 0, attackRow = 0;
  {
    std::lock_guard guard(World().Lock());
    TChara& chara = *World().World().Charas().TryGetByCharaID(hunter->CharaID());
    weaponType = chara.Weapon->GetWeaponType();
    attackRow = chara.Weapon->GetAttack();
  }
  // The main target and its one entry answered as a miss without damage.
  auto missed = [&](TExpectedBytes& b) -> TExpectedBytes& {
    // The first pass writes the main target, then a byte 1 and a 16-bit 1. The second pass writes
    // the single entry.
    for (int i = 0; i < 2; ++i) {
      b.I32(2).I32(monsterID).I32(kHillSpot.X + 1).I32(kHillSpot.Y);
      if (i == 0) b.U8(1).U16(1);
    }
    // The closing part of the target block carries a damage of 0 and hit type 3.
    return b.U16(1).I32(0).U16(1).U8(3);
  };
  struct TCase {
    const char* What;
    bool Fallen;
    int32_t SkillID;  // 0: a plain attack
    bool InTable;
  } cases[] = {
      {"a skill not learned", false, 61011, true},
      {"a charge attack without a charge point", false, 987654, false},
      {"a skill from the fallen", true, 61011, true},
      {"an attack from the fallen", true, 0, false},
  };
  // The HP is read once before all four cases and must be the same after them.
  int32_t hp = Monster(monsterID)->CurrentHp();
  for (const TCase& c : cases) {
    // The two fallen cases come last in the array. Once the HP is set to zero it stays zero, so
    // the earlier cases run with the hunter alive.
    if (c.Fallen) {
      std::lock_guard guard(World().Lock());
      World().World().Charas().TryGetByCharaID(hunter->CharaID())->SetCurrentHP(0);
    }
    TExpectedBytes expected;
    // A skill ID of 0 picks a plain attack request and the attack answer ID.
    uint16_t answer = c.SkillID ? idTMsgGameSkillActiveAns : idTMsgGameAttackAns;
    if (c.SkillID) {
      hunter->School->Send(TMsgGameSkillActiveReq(c.SkillID, 7, monster, {monster}));
      // InTable is written as a 32-bit 0 or 1.
      missed(expected.I32(hunter->CharaID()).I32(c.SkillID).I32(7)).I32(c.InTable).I32(weaponType).I32(0);
    } else {
      // Attack number 2 gives the expected attack ID 2 + row * 100 + 1. With row 12 that is 1203.
      hunter->School->Send(TMsgGameAttackReq(2, monster, {monster}));
      missed(expected.I32(hunter->CharaID()).I32(1))
          .I32(2 + attackRow * 100 + 1).I32(0).I32(0).Fill(0xCC, 1).I32(0).I32(weaponType).I32(0);
    }
    std::vector<TFrame> frames = Sync(*hunter);
    // Exactly one frame, the answer, comes back to the sender, and no notice is sent.
    ASSERT_EQ(IDs(frames), std::vector<uint16_t>{answer}) << c.What;
    EXPECT_EQ(frames[0].Body, expected.Bytes()) << c.What;
  }
  EXPECT_EQ(Monster(monsterID)->CurrentHp(), hp);
}

TEST_F(CombatService, HuntFieldsArePopulatedByTheirGenerators) {
  std::lock_guard guard(World().Lock());
  TGameWorld& world = World().World();
  for (int32_t id : {91, 92}) {
    TField& field = *world.Fields().FindByID(id);
    // The cast yields null if the field's generator is of another kind, which the next assertion
    // rejects.
    auto* generator = dynamic_cast<TGenerator*>(field.Generator.get());
    ASSERT_NE(generator, nullptr) << id;
    EXPECT_TRUE(generator->Initialized()) << id;
    EXPECT_GE(generator->RemainMonsters().size(), 3u) << id;
    // After 100 updates with `true`, every monster the generator counts must be on the field.
    for (int i = 0; i < 100; ++i) field.UpdateAll(true);
    EXPECT_EQ(generator->CurrentCount(), generator->TotalCount()) << id;
  }
}

}  // namespace
