// Episode 41 on its own: what a character loading the library late is shown, and the time-out.
// Characters hitting each other in an episode only where its room allows it, and not once it
// is cleared.
#include <gtest/gtest.h>

#include "places/episode/episode_fixture.h"
#include "places/episode/episode_registry.h"
#include "places/episodes/episode41.h"
#include "protocol/message_ids.h"
#include "protocol/messages/combat_packets.h"
#include "support/expected_bytes.h"

class Episode41Test : public TEpisodeFixture {
 protected:
  Episode41Test() {
    RegisterEpisodeClasses();
    // The library is as large as the sample world's, so every start and spawn cell is on it.
    TMapDBWriter writer;
    writer.Add("EP_A", *OpenMap(40, 40));
    writer.Add("EP_LIB", *OpenMap(84, 60));
    std::filesystem::path file = Dir.Path() / "library.db";
    std::ofstream(file, std::ios::binary) << writer.File();
    Data.Maps.LoadData(file);
    auto row = std::make_unique<TFieldData>();
    row->ID = TEpisode41::kFieldID;
    row->Code = "EP_LIB";
    Data.Fields.Add(std::move(row));
    auto ghost = std::make_unique<TEpisodeMonsterData>();
    ghost->MonsterType = TEpisode41::kMonsterType;
    ghost->Level = 1;
    Data.EpisodeMonsters.Add(std::move(ghost));
  }

  std::unique_ptr<TEpisodeInstance> Make() {
    return CreateEpisodeInstance(nullptr, TEpisode41::kEpisodeID, Env, TEpisodeRoomInfo{});
  }
  TChara& Load(TEpisodeInstance& episode, const std::string& name) {
    TChara& chara = Join(episode, name, 55, 27, TEpisode41::kFieldID);
    ConnectionOf(chara).Clear();
    episode.OnFieldInfoDone(chara);
    chara.EpisodeStart = true;
    return chara;
  }
  // The first Int32 of the first message with that ID the character got, or -1.
  int32_t FirstValue(TChara& chara, uint16_t id, size_t offset = 0) {
    for (const auto& p : ConnectionOf(chara).Sent)
      if (p->ID() == id) return TRecordingConnection::BodyInt32(p, offset);
    return -1;
  }
  std::vector<int32_t> TriggerKinds(TChara& chara) {
    std::vector<int32_t> kinds;
    for (auto [id, kind] : ConnectionOf(chara).IDsWithFirst())
      if (id == idTMsgGameTriggerActionNtf) kinds.push_back(kind);
    return kinds;
  }
};

TEST_F(Episode41Test, ALateLoaderSeesTheTimeLeftAndTheKillsSoFar) {
  auto episode = Make();
  ASSERT_NE(episode, nullptr);
  TChara& first = Load(*episode, "first");
  EXPECT_EQ(FirstValue(first, idTMsgGameBeginTimerNtf, 4), 480);
  EXPECT_EQ(FirstValue(first, idTMsgGameBeginCounterNtf), 0);
  EXPECT_EQ(FirstValue(first, idTMsgGameShowCounterNtf), -1);

  NowMs = 100500;
  TMonster* ghost = nullptr;
  TField& library = *episode->FindField(TEpisode41::kFieldID);
  episode->AddMonster(NoTime(), TEpisode41::kMonsterType, 1, 30, 30, library, 0);
  Run(*episode, 6);
  ghost = Monsters(library).at(0);
  ghost->Damage(&first, ghost->CurrentHp());
  library.Remove(*ghost);

  TChara& late = Load(*episode, "late");
  EXPECT_EQ(FirstValue(late, idTMsgGameBeginTimerNtf, 4), 380);
  EXPECT_EQ(FirstValue(late, idTMsgGameBeginCounterNtf), -1);
  EXPECT_EQ(FirstValue(late, idTMsgGameShowCounterNtf, 16), 1) << "the current count";

  NowMs = 600000;
  TChara& latest = Load(*episode, "latest");
  EXPECT_EQ(FirstValue(latest, idTMsgGameBeginTimerNtf, 4), 0) << "never below 0";
}

TEST_F(Episode41Test, TimeRunningOutFailsTheEpisodeAndSendsTheResult) {
  auto episode = Make();
  TChara& player = Load(*episode, "player");
  TField& library = *episode->FindField(TEpisode41::kFieldID);
  episode->AddMonster(NoTime(), TEpisode41::kMonsterType, 2, 52, 27, library, -1);
  Run(*episode, 12);
  ASSERT_EQ(Monsters(library).size(), 2u);
  NowMs = 480000;
  Run(*episode, 1);
  EXPECT_FALSE(episode->Cleared()) << "480 seconds are still inside the limit";
  NowMs = 480001;
  ConnectionOf(player).Clear();
  Run(*episode, 2);
  EXPECT_TRUE(episode->Cleared());
  EXPECT_TRUE(Monsters(library).empty());
  EXPECT_EQ(TriggerKinds(player), (std::vector<int32_t>{3, 3, 24, 26})) << "monsters removed, timer, fail";
  // The result is queued 90 ticks after the time-out: it goes out on the 91st update after it.
  Run(*episode, 89);
  EXPECT_EQ(FirstValue(player, idTMsgGameEpisodeResultNtf), -1);
  Run(*episode, 1);
  EXPECT_NE(FirstValue(player, idTMsgGameEpisodeResultNtf), -1);
}

TEST_F(Episode41Test, CharactersHitEachOtherOnlyInARoomThatAllowsItUntilTheEpisodeIsCleared) {
  struct TCase {
    const char* Name;
    bool CanPK, Cleared, Hits;
  };
  for (TCase c : {TCase{"peace", false, false, false}, TCase{"pk", true, false, true},
                  TCase{"pkcleared", true, true, false}}) {
    SCOPED_TRACE(c.Name);
    TEpisodeRoomInfo info;
    info.CanPK = c.CanPK;
    auto episode = MakeEpisode(info);
    episode->SetCleared(c.Cleared);
    TChara& attacker = Join(*episode, std::string("a") + c.Name, 10, 10);
    TChara& victim = Join(*episode, std::string("v") + c.Name, 11, 10);
    ConnectionOf(victim).Clear();
    TAttackTargetRec target{4, victim.ID, 11, 10};
    std::vector<TAttackTargetRec> targets{target};
    attacker.AttackTo(1, 10000, target, targets);
    EXPECT_EQ(victim.CurrentHP() < victim.MaxHP(), c.Hits);
    if (c.Hits) continue;
    // Answered as a target that may not be hit: no damage, hit type 3, no weapon skill gained.
    TAttackTargetRec refused = target;
    refused.Damage = 0;
    refused.HitType = 3;
    auto answer = MakePacket<TMsgGameAttackAns>(attacker.ID, target, std::vector<TAttackTargetRec>{refused}, 1,
                                                attacker.ComboCount, 0, false);
    ASSERT_EQ(ConnectionOf(victim).IDs(), std::vector<uint16_t>{idTMsgGameAttackAns});
    EXPECT_EQ(BodyBytes(*ConnectionOf(victim).Sent[0]), BodyBytes(*answer));
  }
}
