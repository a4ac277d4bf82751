// The episode instance driven frame by frame: delayed calls, spawner waves, clearing monsters,
// enter conditions, the result, leaving and the end of an instance.
#include <gtest/gtest.h>

#include "places/episode/episode_fixture.h"
#include "places/episode/episode_monster.h"
#include "places/episode/spawner.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/field_packets.h"

// Each test body gets a fresh fixture, but the looped tests below share one fixture's data, env,
// clock and characters across cases; only the instance is rebuilt per case through MakeEpisode.
class EpisodeInstanceTest : public TEpisodeFixture {};

TEST_F(EpisodeInstanceTest, CallLaterRunsAfterThirtyUpdatesASecond) {
  struct TCase {
    int seconds;
    int runsOnUpdate;
  };
  // The cases fix the delay at thirty updates per second plus one: 0 s runs on update 1, 1 s on
  // update 31, 2 s on update 61, so n seconds fire on update 30n + 1.
  for (TCase c : {TCase{0, 1}, TCase{1, 31}, TCase{2, 61}}) {
    auto episode = MakeEpisode();
    int ranAt = 0, update = 0;
    // The callback captures update by reference, so ranAt records the loop counter of the Update
    // that ran it; it stays 0 if nothing ran within 100 updates.
    episode->CallLater([&] { ranAt = update; }, c.seconds);
    for (update = 1; update <= 100; ++update) episode->Update();
    EXPECT_EQ(ranAt, c.runsOnUpdate) << c.seconds << " s";
  }
}

TEST_F(EpisodeInstanceTest, TriggersAddedWhileFiringComeLaterInTheSamePass) {
  auto episode = MakeEpisode();
  std::vector<int> order;
  episode->CallLater([&] {
    order.push_back(1);
    // This call is queued while the outer one runs; getting {1, 2} from a single Update shows that
    // the pass also reaches triggers appended during it.
    episode->CallLater([&] { order.push_back(2); }, 0);
  }, 0);
  episode->Update();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // Both calls are gone after firing, so a zero-delay call runs once and not on every update.
  EXPECT_TRUE(episode->Triggers().empty());
}

TEST_F(EpisodeInstanceTest, SpawnerWavesFollowTheRepeatCount) {
  struct TCase {
    int32_t repeat;
    int waves;  // waves seen before the test stops killing (3 at most)
  };
  // A repeat of 2 gives two waves, while 1 and 0 both give a single wave; -1 keeps coming, so the
  // loop below stops it at three.
  for (TCase c : {TCase{2, 2}, TCase{1, 1}, TCase{0, 1}, TCase{-1, 3}}) {
    SCOPED_TRACE(c.repeat);
    auto episode = MakeEpisode();
    // The name is built from the repeat (k4, k3, k2, k1) so that each case adds a character of its
    // own to the one fixture; the killer stands at (30, 30), away from the spawn cell.
    TChara& killer = Join(*episode, "k" + std::to_string(c.repeat + 2), 30, 30);
    // Two monsters per wave on cell (10, 10) of field A, with the case's repeat count.
    episode->AddMonster(NoTime(), kMonster, 2, 10, 10, *episode->A, c.repeat);
    // The first wave: one monster every 6 frames, the first after 6.
    EXPECT_EQ(SpawnUpdates(*episode, *episode->A, 20), (std::vector<int>{6, 12}));
    int waves = 1;
    while (waves < 3) {
      KillAll(*episode->A, killer);
      // A 30-update window is wide enough for a full wave, which lands on updates 7 and 13 after
      // the kill.
      std::vector<int> next = SpawnUpdates(*episode, *episode->A, 30);
      // No monster in the window means the spawner has used up its repeats.
      if (next.empty()) break;
      // The next wave begins seven frames after the last of the previous one died.
      EXPECT_EQ(next, (std::vector<int>{7, 13}));
      ++waves;
    }
    EXPECT_EQ(waves, c.waves);
    // Only the endless spawner gets this check: marking the instance cleared is what stops it.
    if (c.repeat == -1) {
      episode->SetCleared(true);
      KillAll(*episode->A, killer);
      EXPECT_TRUE(SpawnUpdates(*episode, *episode->A, 30).empty()) << "a cleared instance starts no wave";
    }
    // Whether the spawner ran out of repeats or the instance was cleared, it has left Events by
    // the end of each case.
    EXPECT_TRUE(episode->Events().empty());
  }
}

TEST_F(EpisodeInstanceTest, ClearMonstersRemovesThemWithoutDeathsOrNewWaves) {
  auto episode = MakeEpisode();
  TChara& watcher = Join(*episode, "watcher", 12, 12);
  // With repeat -1 a new wave would normally follow the removal, so the empty window at the end
  // shows that ClearMonsters also stops waves.
  episode->AddMonster(NoTime(), kMonster, 2, 10, 10, *episode->A, -1);
  // Twelve updates cover both spawns of the first wave, on updates 6 and 12.
  Run(*episode, 12);
  ASSERT_EQ(Monsters(*episode->A).size(), 2u);
  // The recording is emptied so that only notices caused by ClearMonsters are counted below.
  ConnectionOf(watcher).Clear();
  episode->ClearMonsters();
  EXPECT_EQ(Monsters(*episode->A).size(), 2u) << "removed in the next trigger pass, not at once";
  episode->Update();
  EXPECT_TRUE(Monsters(*episode->A).empty());
  EXPECT_EQ(episode->Deaths, 0);
  int removals = 0;
  // Counts trigger-action notices whose first value is 3; one arrives per removed monster, and
  // Deaths stays 0 because no death hook runs.
  for (auto [id, kind] : ConnectionOf(watcher).IDsWithFirst())
    if (id == idTMsgGameTriggerActionNtf && kind == 3) ++removals;
  EXPECT_EQ(removals, 2);
  EXPECT_TRUE(SpawnUpdates(*episode, *episode->A, 40).empty());
}

TEST_F(EpisodeInstanceTest, ClearSpawnersStopsWavesAtOnce) {
  auto episode = MakeEpisode();
  TChara& killer = Join(*episode, "killer", 30, 30);
  // Three per wave, so after 7 updates only the monster spawned on update 6 stands and two are
  // still pending.
  episode->AddMonster(NoTime(), kMonster, 3, 10, 10, *episode->A, -1);
  Run(*episode, 7);
  ASSERT_EQ(Monsters(*episode->A).size(), 1u);
  // Events is empty straight after the call, without another Update, and the two pending monsters
  // never appear.
  episode->ClearSpawners();
  EXPECT_TRUE(episode->Events().empty());
  KillAll(*episode->A, killer);
  EXPECT_TRUE(SpawnUpdates(*episode, *episode->A, 40).empty());
  // Only the monster that actually spawned died; KillAll's Damage call is what reaches
  // OnMonsterDied.
  EXPECT_EQ(episode->Deaths, 1);
}

TEST_F(EpisodeInstanceTest, SpawnerOfAnUnknownTypeOrOffTheMapStops) {
  struct TCase {
    int32_t type;
    int32_t x;
  };
  // Type 12345 was never added (the fixture only adds 900 to Data.EpisodeMonsters), and x 40 lies
  // off the 40 x 40 map.
  for (TCase c : {TCase{12345, 10}, TCase{kMonster, 40}}) {
    auto episode = MakeEpisode();
    episode->AddMonster(NoTime(), c.type, 2, c.x, 10, *episode->A, -1);
    // Six updates reach the first spawn frame, where the spawner fails and leaves Events instead
    // of retrying.
    Run(*episode, 6);
    EXPECT_TRUE(episode->Events().empty()) << c.type;
    EXPECT_TRUE(SpawnUpdates(*episode, *episode->A, 30).empty());
    EXPECT_TRUE(episode->Events().empty()) << "it must not come back as a new wave every frame";
  }
}

TEST_F(EpisodeInstanceTest, EpisodeMonstersStandStillOnceCleared) {
  auto episode = MakeEpisode();
  TChara& bait = Join(*episode, "bait", 12, 10);
  // A single monster at (10, 10) with repeat 0; the bait stands two cells from it, on (12, 10).
  episode->AddMonster(NoTime(), kMonster, 1, 10, 10, *episode->A, 0);
  Run(*episode, 6);
  ASSERT_EQ(Monsters(*episode->A).size(), 1u);
  TMonster& monster = *Monsters(*episode->A)[0];
  episode->SetCleared(true);
  TMapPoint before = monster.Point();
  int32_t hp = bait.CurrentHP();
  // 300 updates is ten seconds at thirty updates a second: long enough for a paused monster to
  // have moved or hit if it could.
  Run(*episode, 300);
  EXPECT_EQ(monster.Point(), before);
  EXPECT_EQ(bait.CurrentHP(), hp) << "a paused monster attacks nobody";
}

TEST_F(EpisodeInstanceTest, EnterConditionFiresForACharacterOnAnyField) {
  auto episode = MakeEpisode();
  Join(*episode, "far", 30, 30, TTestEpisode::kFieldA);
  TChara& mover = Join(*episode, "mover", 1, 1, TTestEpisode::kFieldB);
  int fired = 0;
  // The rectangle spans (5, 5) to (8, 8); neither character starts inside it, since far is on (30,
  // 30) and mover on (1, 1).
  auto condition = std::make_shared<TEnterCondition>(*episode, TMapPoint{5, 5}, TMapPoint{8, 8});
  episode->AddTrigger(std::make_unique<TCallTrigger>(condition, [&] { ++fired; }));
  Run(*episode, 5);
  EXPECT_EQ(fired, 0);
  // The mover is on field B, so the condition checks every field of the instance and not just one.
  mover.SetPoint({8, 5});  // on the edge: the rectangle is inclusive
  episode->Update();
  EXPECT_EQ(fired, 1);
  // Firing does not reset the condition: CanFire still answers true afterwards.
  EXPECT_TRUE(condition->CanFire()) << "it stays true";
}

TEST_F(EpisodeInstanceTest, ResultIsComputedOnceAndSentInTheRoomsForm) {
  for (int32_t teams : {1, 2}) {
    TEpisodeRoomInfo info;
    info.TeamCount = teams;
    auto episode = MakeEpisode(info);
    TChara& a = Join(*episode, "r" + std::to_string(teams), 5, 5);
    // The second call changes nothing: DoCalcEpisodeResult runs only on the first.
    episode->CalcEpisodeResult();
    episode->CalcEpisodeResult();
    EXPECT_EQ(episode->ResultCalculations, 1);
    ConnectionOf(a).Clear();
    // A result trigger with no delay sends on the next Update; one team gets the episode result
    // message and two teams get the race form.
    episode->AddTrigger(std::make_unique<TResultTrigger>(NoTime(), *episode));
    episode->Update();
    EXPECT_EQ(ConnectionOf(a).IDs(),
              (std::vector<uint16_t>{teams == 1 ? idTMsgGameEpisodeResultNtf : idTMsgGameRaceEpisodeResultNtf}));
  }
}

TEST_F(EpisodeInstanceTest, HpBroadcastEveryTwoSecondsListsTheReceiversTeam) {
  auto episode = MakeEpisode();
  TChara& a = Join(*episode, "teamzero", 5, 5);
  TChara& b = Join(*episode, "teamone", 6, 5);
  TChara& c = Join(*episode, "teamone2", 7, 5);
  b.TeamID = c.TeamID = 1;
  for (TChara* x : {&a, &b, &c}) ConnectionOf(*x).Clear();
  // NowMs drives Env.Now; 1999 ms is one millisecond short of the two-second period, so nobody is
  // sent anything yet.
  NowMs = 1999;
  episode->Update();
  EXPECT_TRUE(ConnectionOf(a).Sent.empty());
  NowMs = 2000;
  episode->Update();
  ASSERT_EQ(ConnectionOf(b).IDs(), (std::vector<uint16_t>{idTMsgGamePeriodicPlayerHpInfoNtf}));
  const IKelPacket& notice = ConnectionOf(b).Sent[0];
  // The body is a two-byte lead and then one 16-byte record per member of the receiver's team: b
  // and c make 2 + 32. Each record holds the ID at its start and the grade 12 bytes in, so c's ID
  // sits at 2 + 16 = 18.
  ASSERT_EQ(notice->BodySize(), 2u + 2 * 16);
  EXPECT_EQ(TRecordingConnection::BodyInt32(notice, 2), b.ID);
  EXPECT_EQ(TRecordingConnection::BodyInt32(notice, 2 + 12), b.Grade);
  EXPECT_EQ(TRecordingConnection::BodyInt32(notice, 18), c.ID);
  // a is alone in team 0, so its notice carries a single record.
  EXPECT_EQ(ConnectionOf(a).Sent[0]->BodySize(), 2u + 16);
}

TEST_F(EpisodeInstanceTest, LeavingDropsTheCarriedObjectAndTellsTheOthers) {
  auto episode = MakeEpisode();
  TChara& stay = Join(*episode, "stay", 5, 5);
  TChara& go = Join(*episode, "go", 10, 10);
  TEpisodeObject& box = episode->A->AddTakeableEpisodeObj(7, 11, 10);
  // Both sides of the carry link are set by hand, because leaving has to unlink both.
  go.KeepObject = &box;
  box.Keeper = &go;
  ConnectionOf(stay).Clear();
  episode->LeaveCharacter(go);
  EXPECT_EQ(go.KeepObject, nullptr);
  EXPECT_EQ(box.Keeper, nullptr);
  EXPECT_EQ(go.EpisodeInstance, nullptr);
  EXPECT_FALSE(episode->Contains(go));
  EXPECT_EQ(episode->Left, (std::vector<int32_t>{go.ID}));
  auto ids = ConnectionOf(stay).IDs();
  EXPECT_NE(std::find(ids.begin(), ids.end(), idTMsgGameEpisodeCharLeaveNtf), ids.end());
  // A character that is no longer contained is ignored, so neither the hook nor the notices run
  // again.
  episode->LeaveCharacter(go);
  EXPECT_EQ(episode->Left.size(), 1u) << "a second leave is nothing";
}

TEST_F(EpisodeInstanceTest, ALeaverVanishesFromTheFieldBeforeTheInstanceAnnouncesItsDeparture) {
  auto episode = MakeEpisode();
  TChara& stay = Join(*episode, "stay", 5, 5);
  TChara& go = Join(*episode, "go", 10, 10);
  // A world field, set below as PrevField, for the leaver to return to.
  TField* world = &AddField(90, 20, 20);
  go.PrevField = world;
  TEpisodeObject& box = episode->A->AddTakeableEpisodeObj(7, 11, 10);
  go.KeepObject = &box;
  box.Keeper = &go;
  ConnectionOf(stay).Clear();
  ConnectionOf(go).Clear();
  std::vector<uint16_t> toStayAtHook;
  TField* leaverFieldAtHook = nullptr;
  episode->OnLeave = [&](TChara& chara) {
    toStayAtHook = ConnectionOf(stay).IDs();
    leaverFieldAtHook = chara.Field;
  };
  // Moving the leaver out of fsEpisode is enough to make the instance treat it as leaving; no
  // LeaveCharacter call follows before the checks.
  go.SetFieldState(TFieldState::fsNone);

  // The drop is reported at (10, 10), where the carrier stood, and not at (11, 10), where the box
  // was added.
  auto dropped = MakePacket<TMsgGameTakeDownObjectAns>(go.ID, box.ObjectID, 1, uint16_t(10), uint16_t(10));
  std::vector<IKelPacket> toStay = {
      dropped,
      MakePacket<TMsgGameOtherCharDisappearNtf>(go.ID, false),
      MakePacket<TMsgGameEpisodeCharLeaveNtf>(go.ID),
      MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, 3002, std::vector<std::string>{"go"},
                                  std::string()),
  };
  // Compares whole byte frames, so both the order and the content of the four notices must match
  // exactly.
  auto frames = [](const std::vector<IKelPacket>& packets) {
    std::vector<std::vector<uint8_t>> out;
    for (const IKelPacket& p : packets) out.emplace_back(p->Frame().begin(), p->Frame().end());
    return out;
  };
  EXPECT_EQ(frames(ConnectionOf(stay).Sent), frames(toStay));
  EXPECT_EQ(frames(ConnectionOf(go).Sent), frames({dropped}));
  // The hook runs last, with the leaver already back where it came from.
  EXPECT_EQ(toStayAtHook, ConnectionOf(stay).IDs());
  // At hook time the leaver's Field is already its PrevField.
  EXPECT_EQ(leaverFieldAtHook, world);
  EXPECT_EQ(episode->A->CharaList().count(go.ID), 0u);
}

TEST_F(EpisodeInstanceTest, AnEndingInstanceLetsGoOfEverythingItHeld) {
  auto episode = MakeEpisode();
  TChara& inside = Join(*episode, "inside", 10, 10);
  TChara& arriving = AddChara("arriving");
  episode->AddArriving(arriving);
  TEpisodeObject& box = episode->A->AddTakeableEpisodeObj(7, 11, 10);
  inside.KeepObject = &box;
  box.Keeper = &inside;
  episode->AddMonster(NoTime(), kMonster, 2, 20, 20, *episode->A, -1);
  // Eight updates leave one monster spawned (on update 6) and the second still pending, so the
  // instance dies with a live spawner and a live monster.
  Run(*episode, 8);
  // If a destroyed instance's timer ever ran, this would fail the test; the reset below happens
  // before any further Update.
  episode->CallLater([] { FAIL() << "a timer of an ended instance ran"; }, 1);
  TField* world = &AddField(90, 20, 20);
  inside.PrevField = world;
  // The reset runs the destructor, which has to release the carried object, send the inside
  // character back to PrevField, and unlink the character that was still arriving.
  episode.reset();
  EXPECT_EQ(inside.KeepObject, nullptr);
  EXPECT_EQ(inside.Field, world);
  EXPECT_EQ(inside.EpisodeInstance, nullptr);
  EXPECT_EQ(arriving.EpisodeInstance, nullptr);
}

TEST_F(EpisodeInstanceTest, AFieldWithoutRowOrMapIsNotMade) {
  auto episode = MakeEpisode();
  // Field 999 has no row in Data.Fields.
  EXPECT_EQ(episode->AddField(999), nullptr);
  auto row = std::make_unique<TFieldData>();
  row->ID = 502;
  row->Code = "NO_MAP";
  Data.Fields.Add(std::move(row));
  // Field 502 has a row, but its code NO_MAP is not in the map file, which holds only EP_A and
  // EP_B.
  EXPECT_EQ(episode->AddField(502), nullptr);
  // Only the two fields made in OnEpisodeInstanceCreated exist; a failed AddField adds nothing.
  EXPECT_EQ(episode->FieldList().Count(), 2u);
}
