// The attraction service with our client on the in-process world: the entry refuses a wrong key
// and a character without a running episode before it touches anything, and episode 41 is played
// through from the entry to the way back to the school service.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "places/episode/episode_registry.h"
#include "places/episodes/episode41.h"
#include "places/game_world.h"
#include "protocol/message_ids.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"
#include "services/game/movement_rules.h"
#include "services/game/world_players.h"
#include "support/expected_bytes.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {

using namespace client;

constexpr int32_t kBambooSword = 110001;

// Each helper that reads or changes the world or the fixture's single Episode instance does so
// while holding World().Lock().
class AttractionService : public WorldPlayers {
 protected:
  // The instance is destroyed under the world's lock, as every other change to it in this fixture
  // is.
  ~AttractionService() override {
    if (Episode) {
      std::lock_guard guard(World().Lock());
      Episode.reset();
    }
  }

  // The lookup result is dereferenced unchecked, so only players whose character the world knows
  // may be passed.
  TChara& CharaOf(const TInProcessPlayer& player) {
    return *World().World().Charas().TryGetByCharaID(player.CharaID());
  }

  // What a room's start does for its members: the instance is made, and each member leaves the
  // school's field for the instance's arriving list.
  void StartEpisode(const std::vector<TInProcessPlayer*>& players) {
    // Any earlier Episode is replaced. Each member's field state is set to fsNone before it joins
    // the arriving list; the entry test later finds one character there until it actually enters.
    std::lock_guard guard(World().Lock());
    TEpisodeRoomInfo info;
    info.Title = "図書館へ";
    Episode = CreateEpisodeInstance(nullptr, TEpisode41::kEpisodeID, World().World().EpisodeEnv(), info);
    for (TInProcessPlayer* player : players) {
      TChara& chara = CharaOf(*player);
      chara.SetFieldState(TFieldState::fsNone);
      Episode->AddArriving(chara);
    }
  }

  // Each frame runs the world's frame outside the guard, then updates the episode under it;
  // Episode must be set.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      World().RunFrame();
      std::lock_guard guard(World().Lock());
      Episode->Update();
    }
  }

  // Returns whatever has arrived on the attraction connection so far; Attraction must be
  // connected.
  std::vector<TFrame> Drain(TInProcessPlayer& player) { return player.Attraction->ReceiveAll(); }

  // Players in town, sent into a new episode 41 together, entered and with the library loaded.
  std::vector<std::unique_ptr<TInProcessPlayer>> InLibrary(const std::vector<std::string>& names) {
    std::vector<std::unique_ptr<TInProcessPlayer>> players;
    std::vector<TInProcessPlayer*> party;
    // emplace_back returns the new unique_ptr, and get() gives a pointer that stays valid when the
    // vector grows.
    for (const std::string& name : names) party.push_back(players.emplace_back(InTown(name)).get());
    StartEpisode(party);
    for (auto& player : players) player->EnterAttraction();
    for (auto& player : players) {
      player->School->Close();
      player->LoadEpisodeField();
    }
    for (auto& player : players) Drain(*player);
    return players;
  }

  std::unique_ptr<TEpisodeInstance> Episode;
};

// Two cases: a started episode entered with the session key off by one, and the right key with no
// episode. Either way only the attraction connection closes, and the character's field state,
// origin and login are left as before.
TEST_F(AttractionService, EntryWithAWrongKeyOrWithoutARunningEpisodeClosesOnlyThatConnection) {
  struct TCase {
    const char* name;
    bool started;
    int32_t keyOffset;
  };
  for (TCase c : {TCase{"wrongkey", true, 1}, TCase{"noepisode", false, 0}}) {
    SCOPED_TRACE(c.name);
    auto player = InTown(c.name);
    if (c.started) StartEpisode({player.get()});
    // The field state is read under the lock before the entry so it can be compared afterwards.
    TFieldState before;
    {
      std::lock_guard guard(World().Lock());
      before = CharaOf(*player).FieldState();
    }
    player->Attraction = World().Connect("Attraction");
    player->Attraction->Send(TMsgEnterSvrReq(player->CharaID(), player->SessionKey() + c.keyOffset));
    EXPECT_TRUE(player->Attraction->WaitClosed());
    EXPECT_TRUE(player->School->IsOpen());
    std::lock_guard guard(World().Lock());
    TChara& chara = CharaOf(*player);
    EXPECT_EQ(chara.FieldState(), before);
    EXPECT_EQ(chara.ServerFrom, TServerFrom::sfSchool);
    EXPECT_TRUE(chara.CharaLogin());
    if (c.started) {
      // The refused entry leaves the character in the instance's arriving list.
      EXPECT_EQ(Episode->TempCharaList().size(), 1u) << "still expected";
    }
    // Reset while the guard above is still held, so the next case runs without an instance.
    if (Episode) Episode.reset();
  }
}

// With no library row in the field table the instance has no fields. The entry then sends no
// loading start, closes the connection and leaves the instance empty.
TEST_F(AttractionService, AnEpisodeWhoseFieldCouldNotBeMadeSendsItsPlayerAwayAtTheEntry) {
  // A field table without the library: the instance has no field to start on.
  RootFiles.push_back({"db/Field.txt", "90,SF_KIRIYAMA,town,0,0,1\r\n335,LW_MACHIAI,room,0,0,4\r\n"});
  auto player = InTown("gil");
  StartEpisode({player.get()});
  ASSERT_TRUE(Episode->FieldList().Empty());
  player->Attraction = World().Connect("Attraction");
  player->Attraction->Send(TMsgEnterSvrReq(player->CharaID(), player->SessionKey()));
  std::vector<TFrame> frames = player->Attraction->ReceiveAll();
  EXPECT_TRUE(OfID(frames, idTMsgGameFieldLoadingStartNtf).empty());
  EXPECT_TRUE(player->Attraction->WaitClosed());
  std::lock_guard guard(World().Lock());
  EXPECT_TRUE(Episode->Empty());
}

TEST_F(AttractionService, Episode41IsPlayedThroughFromEntryToTheWayBack) {
  auto alice = InTown("alice");
  {
    std::lock_guard guard(World().Lock());
    TChara& chara = CharaOf(*alice);
    // Add returns the index in the item list; equipping takes that item's ID.
    int index = chara.BeItemList.Add(kBambooSword);
    ASSERT_TRUE(chara.DoEquip(chara.BeItemList[index].ID, false));
  }
  Sync(*alice);
  StartEpisode({alice.get()});

  // Entry: the episode's information, then the move to its start.
  std::vector<TFrame> entry = alice->EnterAttraction();
  ASSERT_EQ(OfID(entry, idTMsgGameEpisodeInfoNtf).size(), 1u);
  TEpisodeInfoRec info = ReadEpisodeInfoNtf(OfID(entry, idTMsgGameEpisodeInfoNtf)[0]);
  EXPECT_EQ(info.EpisodeID, 41);
  EXPECT_EQ(info.Title, "図書館へ");
  // The entry puts the character on (55, 27), the cell the nearest-ghost search below measures
  // from.
  EXPECT_EQ(alice->Position(), (TMapPoint{55, 27}));
  EXPECT_EQ(OfID(entry, idTMsgEnterAtsNtf).size(), 1u);
  alice->School->Close();  // the client leaves the school service once it is in

  // The field loaded: play start, then the librarian's cry for help, the counter and the timer.
  alice->LoadEpisodeField();
  std::vector<TFrame> greeting = Drain(*alice);
  std::vector<TFrame> dialogs = OfID(greeting, idTMsgGameNpcDialogExResponseNtf);
  ASSERT_EQ(dialogs.size(), 1u);
  TNpcDialogView first = ReadNpcDialog(dialogs[0]);
  EXPECT_EQ(first.NpcID, 110);
  EXPECT_EQ(first.DialogID, 1);
  EXPECT_FALSE(first.Text.empty()) << "the line comes from db/EpisodeText.txt";
  EXPECT_EQ(first.Selections.size(), 1u);
  EXPECT_EQ(OfID(greeting, idTMsgGameBeginCounterNtf).size(), 1u);
  ASSERT_EQ(OfID(greeting, idTMsgGameBeginTimerNtf).size(), 1u);

  // Answering the second dialog before it was shown starts nothing.
  alice->Attraction->Send(TMsgGameNpcDialogSelectReq(2, 1));
  // Ten frames after the out-of-order answer must bring no spawn.
  Frames(10);
  EXPECT_TRUE(OfID(Drain(*alice), idTMsgGameMonSpawnNtf).empty());
  alice->Attraction->Send(TMsgGameNpcDialogSelectReq(1, 1));
  std::vector<TFrame> second = OfID(Drain(*alice), idTMsgGameNpcDialogExResponseNtf);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(ReadNpcDialog(second[0]).DialogID, 2);
  alice->Attraction->Send(TMsgGameNpcDialogSelectReq(2, 1));
  // After the second dialog is answered, six frames are enough for the first spawns.
  Frames(6);
  std::vector<TFrame> spawns = OfID(Drain(*alice), idTMsgGameMonSpawnNtf);
  ASSERT_FALSE(spawns.empty()) << "the hunt began";

  // One ghost caught with the sword through the attraction service: the nearest.
  auto distance = [](TMapPoint p) { return std::max(std::abs(p.X - 55), std::abs(p.Y - 27)); };
  TMonsterInfo ghost = ReadMonSpawnNtf(spawns[0]);
  for (const TFrame& f : spawns)
    if (distance(ReadMonSpawnNtf(f).Point) < distance(ghost.Point)) ghost = ReadMonSpawnNtf(f);
  std::vector<TFrame> hits;
  bool caught = false;
  // At most 300 attacks. Before each one HP is refilled and the ghost's presence in the first
  // field is checked, so the loop stops as soon as the world has removed it.
  for (int i = 0; i < 300 && !caught; ++i) {
    {
      std::lock_guard guard(World().Lock());
      CharaOf(*alice).SetCurrentHP(CharaOf(*alice).MaxHP());  // the ghosts hit back
      caught = Episode->FieldList()[0].MonsterList().count(ghost.ID) == 0;
    }
    if (caught) break;
    TAttackTargetRec target{2, ghost.ID, ghost.Point.X, ghost.Point.Y};
    alice->Attraction->Send(TMsgGameAttackReq(0, target, {target}));
    for (TFrame& f : Drain(*alice)) hits.push_back(std::move(f));
  }
  ASSERT_TRUE(caught);
  std::vector<TFrame> counters = OfID(hits, idTMsgGameDisplayCounterNtf);
  // Exactly one counter notice, showing 1, comes from the single catch.
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(ReadDisplayCounterNtf(counters[0]), 1);

  // The other 199 as the world counts them, wave after wave.
  int kills = 1;
  // The remaining catches are made directly in the world, e.g. 199 more from kills = 1 when the
  // maximum is 200. Twenty frames after each pass let the next wave spawn.
  while (kills < TEpisode41::kMonsterMaxCount) {
    {
      std::lock_guard guard(World().Lock());
      TField& library = Episode->FieldList()[0];
      std::vector<TMonster*> monsters;
      // Pointers are copied first because Remove erases from MonsterList, which would break a loop
      // over the map itself.
      for (auto& [id, m] : library.MonsterList()) monsters.push_back(m.get());
      for (TMonster* m : monsters) {
        // Stops exactly at the maximum even if more ghosts stand on the field.
        if (kills == TEpisode41::kMonsterMaxCount) break;
        m->Damage(&CharaOf(*alice), m->CurrentHp());
        library.Remove(*m);
        ++kills;
      }
      // HP is refilled after each pass so the ghosts' blows cannot end the run.
      CharaOf(*alice).SetCurrentHP(CharaOf(*alice).MaxHP());
    }
    Frames(20);
  }
  ASSERT_TRUE(Episode->Cleared());
  // The frames after clearing must bring the cleared notice, the final count of 200 and a single
  // result line for alice.
  Frames(181);
  std::vector<TFrame> ending = Drain(*alice);
  std::vector<int32_t> kinds;
  for (const TFrame& f : OfID(ending, idTMsgGameTriggerActionNtf)) kinds.push_back(ReadTriggerActionKind(f));
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), 25), kinds.end()) << "cleared";
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), 26), kinds.end()) << "not failed";
  EXPECT_EQ(ReadDisplayCounterNtf(OfID(ending, idTMsgGameDisplayCounterNtf).back()), 200);
  ASSERT_EQ(OfID(ending, idTMsgGameEpisodeResultNtf).size(), 1u);
  std::vector<TEpisodeResultLine> result = ReadEpisodeResultNtf(OfID(ending, idTMsgGameEpisodeResultNtf)[0]);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].ID, alice->CharaID());
  {
    std::lock_guard guard(World().Lock());
    EXPECT_TRUE(Episode->FieldList()[0].MonsterList().empty()) << "the rest are cleared away";
  }

  // Back to school.
  TGotoSvr back = alice->LeaveAttraction();
  EXPECT_EQ(back.Port, World().Port("School"));
  alice->EnterSchool();
  alice->Attraction->Close();
  std::lock_guard guard(World().Lock());
  TChara& chara = CharaOf(*alice);
  EXPECT_EQ(chara.FieldState(), TFieldState::fsNormal);
  EXPECT_TRUE(chara.CharaLogin());
  EXPECT_EQ(chara.EpisodeInstance, nullptr);
  EXPECT_TRUE(Episode->Empty());
}

// Another load request answers with field info again but no play start, and bo sees no second
// entry. A slash command reaches bo as no chat, while plain chat reaches bo once and is not echoed
// to ann.
TEST_F(AttractionService, ASecondFieldLoadSendsNoPlayStartAndAChatCommandReachesNobody) {
  auto players = InLibrary({"ann", "bo"});
  TInProcessPlayer& ann = *players[0];
  TInProcessPlayer& bo = *players[1];
  ann.Attraction->Send(TMsgGameFieldLoadingDoneReq());
  std::vector<TFrame> again = Drain(ann);
  EXPECT_EQ(OfID(again, idTMsgGameFieldInfoDoneNtf).size(), 1u);
  EXPECT_TRUE(OfID(again, idTMsgAttrPlayStartNtf).empty());
  EXPECT_TRUE(OfID(Drain(bo), idTMsgGameEpisodeCharEnterNtf).empty()) << "ann entered once";

  ann.Attraction->Send(TMsgGameChatReq("/notice hello"));
  EXPECT_TRUE(OfID(Drain(bo), idTMsgGameChatNtf).empty());
  ann.Attraction->Send(TMsgGameChatReq("hello"));
  std::vector<TFrame> heard = OfID(Drain(bo), idTMsgGameChatNtf);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(ReadChatNtf(heard[0]).Text, "hello");
  EXPECT_TRUE(OfID(Drain(ann), idTMsgGameChatNtf).empty()) << "the speaker hears nothing back";
}

TEST_F(AttractionService, ARefusedPositionPutsTheClientBackOnTheServersCell) {
  // The fixture's clock is driven by the test, and NowMs moves 500 ms before each report.
  DriveClock();
  auto players = InLibrary({"eve"});
  TInProcessPlayer& eve = *players[0];
  TMapPoint held, blocked;
  {
    std::lock_guard guard(World().Lock());
    TChara& chara = CharaOf(eve);
    held = chara.Point();
    bool found = false;
    // Scans the square of ±kMaxReportDistance around the start row by row; found stops both loops
    // at the first cell the field refuses.
    for (int dy = -kMaxReportDistance; dy <= kMaxReportDistance && !found; ++dy)
      for (int dx = -kMaxReportDistance; dx <= kMaxReportDistance && !found; ++dx)
        if (!chara.Field->CanMove(held.X + dx, held.Y + dy)) {
          blocked = {uint16_t(held.X + dx), uint16_t(held.Y + dy)};
          found = true;
        }
    ASSERT_TRUE(found) << "the library has a wall within a walk of the start";
  }
  // Twice the maximum report distance straight down, so it is out of reach even if walkable.
  TMapPoint far{held.X, uint16_t(held.Y + 2 * kMaxReportDistance)};
  for (TMapPoint refused : {blocked, far}) {
    for (const TPositionReport& report : PositionReportsOf(refused)) {
      NowMs += 500;
      eve.Attraction->Send(*report.Packet);
      std::vector<TFrame> corrections = OfID(Drain(eve), idTMsgGamePosCorrectNtf);
      // Each refused report gets exactly one correction, carrying the server's cell held since the
      // start.
      ASSERT_EQ(corrections.size(), 1u) << report.What;
      EXPECT_EQ(corrections[0].Body, PosCorrectionBody(eve.CharaID(), held)) << report.What;
    }
  }
}

// Standing, the in-place revival answers 0 with ID, HP and taff unchanged. Fallen, it answers 1
// and half the maximum by integer division, e.g. 101 gives 50. The school revival answers and
// sends the character to the school port back on its feet.
TEST_F(AttractionService, RevivalInPlaceIsForTheFallenWithHalfTheMaximum) {
  auto players = InLibrary({"cai"});
  TInProcessPlayer& cai = *players[0];
  int32_t standingHP = 0;
  int64_t taff = 0;
  {
    std::lock_guard guard(World().Lock());
    standingHP = CharaOf(cai).CurrentHP();
    taff = CharaOf(cai).Taff;
  }
  cai.Attraction->Send(TMsgGameRevivalChar119Req());
  std::vector<TFrame> refused = Drain(cai);
  EXPECT_EQ(IDs(refused), std::vector<uint16_t>{idTMsgGameRevivalChar119Ans}) << "standing: no free heal";
  EXPECT_EQ(refused.at(0).Body, TExpectedBytes().I32(0).I32(cai.CharaID()).I32(standingHP).I64(taff).Bytes())
      << "answered with the values unchanged";
  int32_t maxHP = 0;
  {
    std::lock_guard guard(World().Lock());
    TChara& chara = CharaOf(cai);
    // Damage equal to the current HP takes it to zero; no attacker is given.
    chara.Damage(chara.CurrentHP(), nullptr);
    maxHP = chara.MaxHP();
  }
  // The frames caused by the fall are dropped so only the revival's answer is read.
  Drain(cai);
  cai.Attraction->Send(TMsgGameRevivalChar119Req());
  std::vector<TFrame> answer = OfID(Drain(cai), idTMsgGameRevivalChar119Ans);
  ASSERT_EQ(answer.size(), 1u);
  TPacketReader r = BodyReader(answer[0]);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_EQ(r.ReadInt32(), cai.CharaID());
  EXPECT_EQ(r.ReadInt32(), maxHP / 2);

  // Fallen again, the way back to school brings it back on its feet.
  {
    std::lock_guard guard(World().Lock());
    CharaOf(cai).Damage(CharaOf(cai).CurrentHP(), nullptr);
  }
  cai.Attraction->Send(client::TMsgGameRevivalCharSchoolReq());
  std::vector<TFrame> leaving = Drain(cai);
  EXPECT_EQ(OfID(leaving, idTMsgGameRevivalCharSchoolAns).size(), 1u);
  ASSERT_EQ(OfID(leaving, idTMsgGotoSvrNtf).size(), 1u);
  EXPECT_EQ(ReadGotoSvrNtf(OfID(leaving, idTMsgGotoSvrNtf)[0]).Port, World().Port("School"));
  std::lock_guard guard(World().Lock());
  EXPECT_GT(CharaOf(cai).CurrentHP(), 0);
}

// Box 31 lies in dan's own field and box 32 in a second instance. Putting down with nothing
// carried gets no answer at all; picking up 32 and pushing 77, which is in neither field, answer
// 0; picking up 31 and then putting it down answer 1.
TEST_F(AttractionService, ObjectRequestsAreAnsweredFromTheSendersOwnField) {
  auto players = InLibrary({"dan"});
  TInProcessPlayer& dan = *players[0];
  {
    // An object of another instance's field is not the sender's to touch.
    std::lock_guard guard(World().Lock());
    Episode->FieldList()[0].AddTakeableEpisodeObj(31, 56, 27);
  }
  // The second instance is made with default room information and gets no players; it is destroyed
  // under the lock at the end.
  auto other = CreateEpisodeInstance(nullptr, TEpisode41::kEpisodeID, World().World().EpisodeEnv(), {});
  {
    std::lock_guard guard(World().Lock());
    other->FieldList()[0].AddTakeableEpisodeObj(32, 56, 27);
  }
  dan.Attraction->Send(TMsgGameTakeDownObjectReq(55, 28));
  EXPECT_TRUE(Drain(dan).empty()) << "carrying nothing: nothing read, nothing answered";
  dan.Attraction->Send(TMsgGameTakeUpObjectReq(32));
  std::vector<TFrame> refused = OfID(Drain(dan), idTMsgGameTakeUpObjectAns);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(ReadObjectAns(refused[0]).RC, 0);
  dan.Attraction->Send(TMsgGamePushObjectReq(77));
  std::vector<TFrame> pushed = OfID(Drain(dan), idTMsgGamePushObjectAns);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(ReadObjectAns(pushed[0]).RC, 0);
  dan.Attraction->Send(TMsgGameTakeUpObjectReq(31));
  std::vector<TFrame> taken = OfID(Drain(dan), idTMsgGameTakeUpObjectAns);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(ReadObjectAns(taken[0]).RC, 1);
  dan.Attraction->Send(TMsgGameTakeDownObjectReq(55, 28));
  std::vector<TFrame> down = OfID(Drain(dan), idTMsgGameTakeDownObjectAns);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(ReadObjectAns(down[0]).RC, 1);
  std::lock_guard guard(World().Lock());
  other.reset();
}

// From (55, 27), the pile at (67, 27) is 12 cells away and the one at (55, 40) is 13. One attack
// listing both takes 1 from the near pile, 5 to 4, and answers the far one with hit type 3, no
// damage and its HP unchanged.
TEST_F(AttractionService, AnAttackBreaksOnlyObjectsWithinReach) {
  auto players = InLibrary({"eve"});
  TInProcessPlayer& eve = *players[0];
  {
    // Eve stands at the start (55, 27); a pile 12 cells away and one 13 cells away.
    std::lock_guard guard(World().Lock());
    Episode->FieldList()[0].AddDestroyableEpisodeObj(41, 67, 27, 5);
    Episode->FieldList()[0].AddDestroyableEpisodeObj(42, 55, 40, 5);
  }
  TAttackTargetRec near{16, 41, 67, 27}, far{16, 42, 55, 40};
  eve.Attraction->Send(TMsgGameAttackReq(0, near, {near, far}));
  std::vector<TFrame> answers = OfID(Drain(eve), idTMsgGameAttackAns);
  ASSERT_EQ(answers.size(), 1u);
  std::vector<TAttackTargetRec> targets = ReadAttackAns(answers[0]).Targets;
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].HitType, 0);
  EXPECT_EQ(targets[0].Damage, 1);
  EXPECT_EQ(targets[1].HitType, 3) << "out of reach";
  EXPECT_EQ(targets[1].Damage, 0);
  std::lock_guard guard(World().Lock());
  EXPECT_EQ(Episode->FieldList()[0].EpisodeObjectList().at(41)->CurrentHp, 4);
  EXPECT_EQ(Episode->FieldList()[0].EpisodeObjectList().at(42)->CurrentHp, 5);
}

// Eve disconnects while carrying a box. Fay sees her leave and the box put down. Eve is logged
// out, carries nothing and has no instance; only fay remains in the instance and its field, and
// the box has no keeper.
TEST_F(AttractionService, ADisconnectInTheMiddleOfTheEpisodeLeavesNothingBehind) {
  auto players = InLibrary({"eve", "fay"});
  TInProcessPlayer& eve = *players[0];
  {
    std::lock_guard guard(World().Lock());
    Episode->FieldList()[0].AddTakeableEpisodeObj(40, 56, 27);
  }
  eve.Attraction->Send(TMsgGameTakeUpObjectReq(40));
  ASSERT_EQ(ReadObjectAns(OfID(Drain(eve), idTMsgGameTakeUpObjectAns).at(0)).RC, 1);
  eve.Attraction->Close();
  std::vector<TFrame> seen = Drain(*players[1]);
  EXPECT_EQ(OfID(seen, idTMsgGameEpisodeCharLeaveNtf).size(), 1u);
  EXPECT_EQ(OfID(seen, idTMsgGameTakeDownObjectAns).size(), 1u) << "the box fell where she stood";
  std::lock_guard guard(World().Lock());
  TChara& chara = CharaOf(eve);
  EXPECT_FALSE(chara.CharaLogin());
  EXPECT_EQ(chara.KeepObject, nullptr);
  EXPECT_EQ(chara.EpisodeInstance, nullptr);
  EXPECT_EQ(Episode->CharaList().size(), 1u);
  EXPECT_EQ(Episode->FieldList()[0].CharaList().count(chara.ID), 0u);
  EXPECT_EQ(Episode->FieldList()[0].EpisodeObjectList().at(40)->Keeper, nullptr);
}

// A second login to gin's account first gets result 10005; the kick it asks for is answered 1. Gin
// is then told with 1 and closed, hal sees her leave, and her character is logged out with no
// context or instance. After that the same login succeeds with 1.
TEST_F(AttractionService, ASecondLoginThrowsAPlayerOutOfItsEpisodeAtOnce) {
  auto players = InLibrary({"gin", "hal"});
  TInProcessPlayer& gin = *players[0];
  auto second = NewLogin();
  ASSERT_EQ(second->Authenticate("gin", "pwgin").Result, 10005);
  EXPECT_EQ(second->KickOut(), 1);
  auto notice = gin.Attraction->ReceiveUntil(idTMsgLoginKickOutNtf);
  ASSERT_TRUE(notice);
  EXPECT_EQ(BodyReader(*notice).ReadInt32(), 1);
  EXPECT_TRUE(gin.Attraction->WaitClosed());
  EXPECT_EQ(OfID(Drain(*players[1]), idTMsgGameEpisodeCharLeaveNtf).size(), 1u);
  {
    std::lock_guard guard(World().Lock());
    TChara& chara = CharaOf(gin);
    EXPECT_FALSE(chara.CharaLogin());
    EXPECT_EQ(chara.Context(), nullptr);
    EXPECT_EQ(chara.EpisodeInstance, nullptr);
    EXPECT_EQ(Episode->CharaList().size(), 1u);
  }
  EXPECT_EQ(second->Authenticate("gin", "pwgin").Result, 1);
}

}  // namespace
