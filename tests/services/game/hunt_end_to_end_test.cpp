// Hunting against the real server with our client: a new character, armed by the creation hook
// of the sample library, goes to the back hill and strikes a stray cat until it dies. The hill of
// this root holds that one cat, and its kind always drops (the table's guaranteed kind and a lot
// of one item at the full rate). A request naming the cat twice and a monster that never was
// hurts it once; the freed cat is answered as gone; the experience and the loot survive a restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "client/world_client.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"
#include "support/frame_lists.h"
#include "support/test_server.h"

namespace {

using namespace client;

constexpr int32_t kHillID = 91;
constexpr TMapPoint kSpawn{48, 48};
constexpr TMapPoint kStand{48, 50};  // a free cell two steps from the spawn point, within reach
constexpr int32_t kCat = 1101;       // 30 HP, level 1, 4 experience
constexpr int32_t kCatHp = 30;
constexpr int32_t kRiceBall = 10001, kLunchBox = 10003;
constexpr int32_t kConsumable = 0x3000000;
constexpr int32_t kPracticeAttack = 5 * 100 + 1;  // the practice weapon's row, attack number 0
constexpr uint8_t kGone = 3;

constexpr const char* kHillScore = R"(<?xml version="1.0" encoding="UTF-8"?>
<score>
  <generator>
    <point x="48" y="48"/>
    <monster type="1101" count="1">
      <drop><coitem type="10003" count="2" rate="1000"/></drop>
    </monster>
  </generator>
</score>
)";

// The sample world with a hill of one tame cat whose kind always drops, and the move command
// open to players.
void PrepareRoot(const TTestServer& server) {
  WriteFile(server.Root() / "score" / "HF_URAYAMA" / "generator.xml", kHillScore);
  std::string table = ReadFile(server.Root() / "db" / "HuntMon.txt");
  const std::string catDrop = ",101,10001,1,300,4";
  size_t at = table.find(catDrop);
  ASSERT_NE(at, std::string::npos) << "the sample cat's row changed";
  table.replace(at, catDrop.size(), ",101,10001,1,1000,4");
  WriteFile(server.Root() / "db" / "HuntMon.txt", table);
  WriteFile(server.Root() / "save" / "Cmd.txt", "goto=0\r\n");
}

// Frames of the school connection up to the answer of a clock request, appended to `all`.
std::vector<TFrame> Sync(TWorldClient& player, std::vector<TFrame>* all = nullptr) {
  std::vector<TFrame> frames = player.SyncSchool();
  if (all) all->insert(all->end(), frames.begin(), frames.end());
  return frames;
}

// The cat among the monsters the field load showed.
std::optional<TMonsterInfo> FindCat(const std::vector<TFrame>& frames) {
  for (uint16_t id : {idTMsgGameMonInfoNtf, idTMsgGameMonSpawnNtf})
    for (const TFrame& f : OfID(frames, id)) {
      TMonsterInfo m = ReadMonSpawnNtf(f);
      if (m.MonsterType == kCat) return m;
    }
  return std::nullopt;
}

// Goes to the hill and answers the cat standing there.
TMonsterInfo GoToHill(TWorldClient& player) {
  player.School.Send(TMsgGameChatReq("/goto " + std::to_string(kHillID) + " " + std::to_string(kStand.X) +
                                     " " + std::to_string(kStand.Y)));
  player.AwaitFieldLoading();
  std::vector<TFrame> frames = player.LoadField();
  std::vector<TFrame> more = Sync(player);
  frames.insert(frames.end(), more.begin(), more.end());
  std::optional<TMonsterInfo> cat = FindCat(frames);
  if (!cat) throw std::runtime_error("no cat on the hill");
  return *cat;
}

TAttackTargetRec Target(int32_t monsterID) { return {2, monsterID, kSpawn.X, kSpawn.Y}; }

int32_t CountOf(const TInventoryView& v, int32_t type) {
  for (auto [t, count] : v.CoItems)
    if (t == type) return count;
  return 0;
}

TEST(HuntEndToEnd, AKillBringsDeathExperienceAndLootOnceAndTheySurviveARestart) {
  TTestServer server;
  PrepareRoot(server);
  server.Start();
  TWorldClient hunter;
  hunter.Join(server.Port("Login"), "kotaro");
  hunter.EnterAndLoad();
  TMonsterInfo cat = GoToHill(hunter);
  EXPECT_EQ(cat.MaxHp, kCatHp);

  // The cat named twice and a monster that never was: one blow lands, the rest answer "gone".
  std::vector<TFrame> all;
  const TAttackTargetRec ghost{2, 999999, kSpawn.X, kSpawn.Y};
  hunter.School.Send(TMsgGameAttackReq(0, Target(cat.ID), {Target(cat.ID), Target(cat.ID), ghost}));
  std::vector<TFrame> first = Sync(hunter, &all);
  ASSERT_EQ(OfID(first, idTMsgGameAttackAns).size(), 1u);
  TAttackResult answer = ReadAttackAns(OfID(first, idTMsgGameAttackAns)[0]);
  EXPECT_EQ(answer.CharaID, hunter.CharaID());
  EXPECT_EQ(answer.SkillID, kPracticeAttack) << "the hook armed the character";
  ASSERT_EQ(answer.Targets.size(), 3u);
  // 175 ten-thousandths of attack 650 plus 0..4, doubled by a critical hit.
  const TAttackTargetRec& blow = answer.Targets[0];
  ASSERT_LT(blow.HitType, 2);
  int32_t scale = blow.HitType == 1 ? 2 : 1;
  EXPECT_GE(blow.Damage, 11 * scale);
  EXPECT_LE(blow.Damage, 15 * scale);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(answer.Targets[i].HitType, kGone) << i;
    EXPECT_EQ(answer.Targets[i].Damage, 0) << i;
  }
  // The ghost is taken off the screen: kind 3, one monster, its ID.
  std::vector<TFrame> removals = OfID(first, idTMsgGameTriggerActionNtf);
  ASSERT_EQ(removals.size(), 1u);
  TPacketReader removal = BodyReader(removals[0]);
  EXPECT_EQ(removal.ReadInt32(), 3);
  EXPECT_EQ(removal.ReadInt32(), 1);
  EXPECT_EQ(removal.ReadInt32(), ghost.ID);

  // Blow after blow: the cat dies with the blow that brings the dealt damage to its HP, so no
  // entry ever struck twice.
  int32_t dealt = blow.Damage;
  bool dead = !OfID(first, idTMsgGameHuntMonDeadNtf).empty();
  for (int i = 0; i < 20 && !dead; ++i) {
    EXPECT_LT(dealt, kCatHp) << "the cat should have died already";
    hunter.School.Send(TMsgGameAttackReq(0, Target(cat.ID), {Target(cat.ID)}));
    std::vector<TFrame> frames = Sync(hunter, &all);
    std::vector<TFrame> answers = OfID(frames, idTMsgGameAttackAns);
    ASSERT_EQ(answers.size(), 1u);
    dealt += ReadAttackAns(answers[0]).Targets.at(0).Damage;
    dead = !OfID(frames, idTMsgGameHuntMonDeadNtf).empty();
  }
  ASSERT_TRUE(dead);
  EXPECT_GE(dealt, kCatHp);

  std::vector<TFrame> deaths = OfID(all, idTMsgGameHuntMonDeadNtf);
  ASSERT_EQ(deaths.size(), 1u);
  THuntMonDead death = ReadHuntMonDeadNtf(deaths[0]);
  EXPECT_EQ(death.MonsterID, cat.ID);
  EXPECT_EQ(death.CharaID, hunter.CharaID());
  EXPECT_EQ(death.Exp, 4) << "same level: all of the cat's experience";
  EXPECT_EQ(death.CharaExp, 4);
  // The table's own drop first, then the lot's.
  EXPECT_EQ(death.DropAttrs, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(death.Drops, (std::vector<std::pair<int32_t, int64_t>>{{kConsumable + kRiceBall, 1},
                                                                  {kConsumable + kLunchBox, 2}}));
  std::vector<TFrame> expUps = OfID(all, idTMsgGameHuntCharExpUpNtf);
  ASSERT_EQ(expUps.size(), 1u);
  EXPECT_EQ(BodyReader(expUps[0]).ReadInt32(), 4);
  std::vector<uint16_t> order = IDs(all);
  EXPECT_LT(std::find(order.begin(), order.end(), idTMsgGameHuntMonDeadNtf),
            std::find(order.begin(), order.end(), idTMsgGameHuntCharExpUpNtf))
      << "the death, then the experience";

  // The freed cat: gone, and taken off the screen.
  hunter.School.Send(TMsgGameAttackReq(0, Target(cat.ID), {Target(cat.ID)}));
  std::vector<TFrame> late = Sync(hunter);
  ASSERT_EQ(OfID(late, idTMsgGameAttackAns).size(), 1u);
  TAttackResult lateAnswer = ReadAttackAns(OfID(late, idTMsgGameAttackAns)[0]);
  EXPECT_EQ(lateAnswer.Targets.at(0).HitType, kGone);
  EXPECT_EQ(lateAnswer.Targets.at(0).Damage, 0);
  EXPECT_EQ(OfID(late, idTMsgGameTriggerActionNtf).size(), 1u);
  EXPECT_TRUE(OfID(late, idTMsgGameHuntMonDeadNtf).empty());
  hunter.School.Close();

  server.Signal(SIGTERM);
  ASSERT_EQ(server.WaitExit(), 0);
  server.Start();
  TWorldClient again;
  again.Rejoin(server.Port("Login"), "kotaro");
  std::vector<TFrame> entry = again.EnterSchool();
  std::vector<TFrame> info = OfID(entry, idTMsgGameCharInfoNtf);
  ASSERT_EQ(info.size(), 1u);
  TInventoryView bag = ReadCharInfoInventory(info[0]);
  EXPECT_EQ(CountOf(bag, kRiceBall), 5 + 1) << "the hook's five and the drop";
  EXPECT_EQ(CountOf(bag, kLunchBox), 2);
  std::vector<TFrame> loaded = again.LoadField();
  std::vector<TFrame> more = Sync(again);
  loaded.insert(loaded.end(), more.begin(), more.end());
  std::optional<TMonsterInfo> next = FindCat(loaded);
  ASSERT_TRUE(next) << "back on the hill, with a new cat";

  // The second cat's experience joins the kept four: eight reach level 2.
  std::vector<TFrame> frames;
  for (int i = 0; i < 20 && OfID(frames, idTMsgGameHuntMonDeadNtf).empty(); ++i) {
    again.School.Send(TMsgGameAttackReq(0, Target(next->ID), {Target(next->ID)}));
    Sync(again, &frames);
  }
  std::vector<TFrame> secondDeath = OfID(frames, idTMsgGameHuntMonDeadNtf);
  ASSERT_EQ(secondDeath.size(), 1u);
  EXPECT_EQ(ReadHuntMonDeadNtf(secondDeath[0]).CharaExp, 8);
  std::vector<TFrame> levelUps = OfID(frames, idTMsgGameHuntCharLvUpNtf);
  ASSERT_EQ(levelUps.size(), 1u);
  TPacketReader level = BodyReader(levelUps[0]);
  EXPECT_EQ(level.ReadInt32(), 2);
  EXPECT_EQ(level.ReadInt32(), 0) << "the experience beyond level 1's eight";
}

}  // namespace
