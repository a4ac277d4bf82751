// The scripted episodes played frame by frame on in-process instances of the sample world: one
// table of scenarios, each a short script of joins, talks, answers, moves, object handling, kills
// and frames with what the party must (and must not) see on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/code_page.h"
#include "places/episode/episode_cues.h"
#include "places/episode/episode_instance.h"
#include "places/episode/episode_object_actions.h"
#include "places/episode/episode_registry.h"
#include "places/episode/episode_stage.h"
#include "places/episode/episode_steps.h"
#include "protocol/message_ids.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "support/expected_bytes.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"

namespace {

// Built by the instance for that NPC and dialog, so Received can compare it byte for byte with
// what was sent.
IKelPacket Dialog(TEpisodeStage& s, int32_t npc, int32_t dialog) { return DialogPacket(s.Instance(), npc, dialog); }
IKelPacket Clear() { return TMsgGameTriggerActionNtf::CreateEpisodeClear(); }
IKelPacket Fail() { return TMsgGameTriggerActionNtf::CreateEpisodeFail(); }
IKelPacket RemoveTimer() { return TMsgGameTriggerActionNtf::CreateRemoveTimer(kEpisodeTimerID); }
// Null once the object has left the field's list; scenarios use this to check that an object was
// cleared or destroyed.
TEpisodeObject* Object(TEpisodeStage& s, int32_t fieldID, int32_t id) {
  auto& list = s.Field(fieldID).EpisodeObjectList();
  auto it = list.find(id);
  return it == list.end() ? nullptr : it->second.get();
}

// --- Episode 44: two floors ---

void GroundFloorTalkOpensTheStairsOnce(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  TChara& ben = s.Join("ben");
  // On joining, aki receives NPC 100's creation and NPC 102's dialog 10 exactly once each.
  EXPECT_EQ(s.Received(aki, NpcCreatePacket(100, 43, 34, 48, 3)), 1);
  EXPECT_EQ(s.Received(aki, Dialog(s, 102, 10)), 1);
  EXPECT_TRUE(s.Answer(aki, 10));
  // Answering dialog 10 is what sends the objective.
  EXPECT_EQ(s.Received(aki, ObjectivePacket(s.Instance(), "objective.officer")), 1);

  s.Talk(aki, 100);
  s.Talk(ben, 102);  // whatever NPC of the floor: the officer's first dialog goes out once
  EXPECT_EQ(s.Received(ben, Dialog(s, 100, 1)), 1);
  // Both answer the same showing of dialog 1, and each has an answer of its own to give.
  EXPECT_TRUE(s.Answer(aki, 1));
  EXPECT_TRUE(s.Answer(ben, 1));
  EXPECT_EQ(s.Received(ben, Dialog(s, 100, 2)), 1);
  EXPECT_TRUE(s.Answer(aki, 2));
  EXPECT_TRUE(s.Answer(ben, 2));
  EXPECT_FALSE(s.Answer(ben, 2)) << "one showing, one answer";

  // Field 109 is the ground floor; answering dialog 2 opens gate 1 to field 110 at (52, 48).
  TField& ground = s.Field(109);
  ASSERT_EQ(ground.WarpGateList.count(1), 1u);
  const TWarpGate& gate = *ground.WarpGateList.at(1);
  EXPECT_EQ(gate.DestFieldID, 110);
  EXPECT_EQ(gate.DestX, 52);
  EXPECT_EQ(gate.DestY, 48);
  // Built from the gate itself, so the announcement has to match its fields exactly.
  IKelPacket announced = TMsgGameTriggerActionNtf::CreateWarpGate(gate);
  for (TChara* c : {&aki, &ben}) {
    EXPECT_EQ(s.Received(*c, announced), 1);
    EXPECT_EQ(s.Received(*c, MakePacket<TMsgGameNpcDeleteNtf>(100)), 1);
    EXPECT_EQ(s.Received(*c, NoticePacket(s.Instance(), "notice.upstairs")), 1);
  }

  // A late arrival finds the gate among the floor's fixed objects and no officer any more.
  TChara& cho = s.Join("cho");
  EXPECT_EQ(s.Received(cho, announced), 1);
  // A late joiner gets no creation for NPC 100, because the officer was deleted after the talk.
  EXPECT_EQ(s.Received(cho, NpcCreatePacket(100, 43, 34, 48, 3)), 0);
  EXPECT_FALSE(s.Answer(cho, 2)) << "never shown that dialog";
  // The warp goes to the gate's destination, and cho ends up on field 110.
  s.Warp(cho, 110, 52, 48);
  EXPECT_EQ(cho.Field, &s.Field(110));
}

void UpperFloorHuntCountsOnlyItsOwnKills(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  TChara& ben = s.Join("ben");
  s.Talk(aki, 100);
  s.Answer(aki, 1);
  s.Answer(aki, 2);
  s.Warp(ben, 110, 52, 48);
  EXPECT_TRUE(s.Answer(ben, 1));  // the officer's first dialog, answered upstairs
  // ben's answer upstairs does not set the flag for the ground floor's dialog 2.
  EXPECT_FALSE(s.Instance().HasFlag("npcTalkField110Dialog2")) << "the floors' dialogs share numbers, not answers";
  s.Warp(aki, 110, 52, 48);
  EXPECT_EQ(s.Received(aki, NpcCreatePacket(101, 45, 72, 29, 7)), 1);
  EXPECT_EQ(s.Received(aki, ObjectivePacket(s.Instance(), "objective.president")), 1);
  s.Talk(aki, 168);  // not shown yet: nothing
  EXPECT_EQ(s.Received(aki, Dialog(s, 168, 6)), 0);
  s.Talk(aki, 101);
  ASSERT_TRUE(s.Answer(aki, 1));
  EXPECT_EQ(s.Received(aki, NpcCreatePacket(168, 43, 73, 31, 6)), 1);
  ASSERT_TRUE(s.Answer(aki, 2));
  ASSERT_TRUE(s.Answer(aki, 3));
  EXPECT_EQ(s.Received(aki, TMsgGameTriggerActionNtf::CreateSound(700, 1510, false, 1)), 1);
  // Answering dialog 3 leaves 17 triggers armed and sets monsterCount to 200.
  EXPECT_EQ(s.Instance().Triggers().size(), 17u);
  EXPECT_EQ(s.Instance().GetFlag("monsterCount"), 200);
  ASSERT_TRUE(s.Answer(aki, 4));

  // A monster of the ground floor is nobody's count.
  s.Instance().AddMonster(NoTime(), 143, 1, 54, 30, s.Field(109), 0);
  // Seven frames pass the sixth, where a spawner's first monster appears.
  s.Frames(7);
  EXPECT_EQ(s.Kill(109), 1);
  EXPECT_EQ(s.Instance().GetFlag("monsterCount"), 200);

  // The 199th kill on field 110 does not clear the instance, but the 200th does, matching the
  // monsterCount of 200.
  s.KillUntil(110, 199);
  EXPECT_FALSE(s.Instance().Cleared());
  s.KillUntil(110, 1);
  EXPECT_TRUE(s.Instance().Cleared());
  // Dialog 5 of NPC 168 is not out after 120 frames but arrives on the 121st, which is 30 × 4 + 1
  // frames after the clear.
  s.Frames(120);
  EXPECT_EQ(s.Alive(110), 0);
  EXPECT_EQ(s.Received(aki, NoticePacket(s.Instance(), "notice.cleared")), 1);
  EXPECT_EQ(s.Received(aki, Dialog(s, 168, 5)), 0);
  s.Frames(1);
  EXPECT_EQ(s.Received(aki, Dialog(s, 168, 5)), 1);
  EXPECT_TRUE(s.Answer(aki, 5));
  // 121 frames after answer 5, the clear and exactly one result have been sent.
  s.Frames(121);
  EXPECT_EQ(s.Received(aki, Clear()), 1);
  EXPECT_EQ(s.ReceivedID(aki, idTMsgGameEpisodeResultNtf), 1);
  EXPECT_EQ(s.Alive(110), 0) << "no wave after the clear";
}

// --- Episode 61: the gym ---

void StartCellArmsTheFirstRectangleAndPassagesGiveOneWave(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  // The BGM is part of what a joining character receives.
  EXPECT_EQ(s.Received(aki, TMsgGameTriggerActionNtf::CreateBGM(700, 5)), 1);
  ASSERT_TRUE(s.Answer(aki, 1));
  EXPECT_EQ(s.Received(aki, ObjectivePacket(s.Instance(), "objective")), 1);
  // Answering dialog 1 arms 11 triggers, and one frame later one has fired: the start cell lies in
  // the first rectangle.
  EXPECT_EQ(s.Instance().Triggers().size(), 11u);
  s.Frames(1);
  EXPECT_EQ(s.Instance().Triggers().size(), 10u) << "the start cell lies in the first rectangle";
  // Thirty frames in total since the answer bring five monsters on field 163.
  s.Frames(29);
  EXPECT_EQ(s.Alive(163), 5);
  EXPECT_EQ(s.Kill(163), 5);
  // After the five are killed, 60 frames bring nothing new: a passage spawner gives a single wave.
  s.Frames(60);
  EXPECT_EQ(s.Alive(163), 0) << "a passage spawner brings one wave";
  s.MoveTo(aki, 20, 42);  // rectangles 2 and 3 overlap here
  s.Frames(1);
  // Standing where rectangles 2 and 3 overlap fires both in the same frame, so the count drops
  // from 10 to 8.
  EXPECT_EQ(s.Instance().Triggers().size(), 8u);
  EXPECT_EQ(s.Instance().GetFlag("monsterCount"), 145);
}

void HallWavesRunUntilTheHundredAndFiftiethKill(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  ASSERT_TRUE(s.Answer(aki, 1));
  // A dialog accepts one answer per showing.
  EXPECT_FALSE(s.Answer(aki, 1));
  s.MoveTo(aki, 60, 40);  // into the hall before the first update: only its five spawners arm
  s.Frames(1);
  // Only the hall's five spawners arm, leaving 6 triggers.
  EXPECT_EQ(s.Instance().Triggers().size(), 6u);
  // The 149th kill does not clear the instance, but the 150th does.
  s.KillUntil(163, 149);
  EXPECT_FALSE(s.Instance().Cleared()) << "five waves of five are long gone: the hall's keep coming";
  s.KillUntil(163, 1);
  EXPECT_TRUE(s.Instance().Cleared());
  // Thirty frames after the clear the thanks are still not shown; they go out on the 31st, to
  // everybody in the instance at that moment.
  s.Frames(30);
  EXPECT_EQ(s.Alive(163), 0);
  EXPECT_EQ(s.Received(aki, Dialog(s, 196, 2)), 0);
  TChara& ben = s.Join("ben");  // arrives before the thanks
  s.Frames(1);
  EXPECT_EQ(s.Received(aki, Dialog(s, 196, 2)), 1);
  EXPECT_EQ(s.Received(ben, Dialog(s, 196, 2)), 1);
  TChara& cho = s.Join("cho");  // after it: never shown the thanks
  // cho joined after the thanks went out, so cho has nothing to answer.
  EXPECT_FALSE(s.Answer(cho, 2));
  EXPECT_TRUE(s.Answer(aki, 2));
  EXPECT_TRUE(s.Answer(ben, 2));
  // 91 frames after the answers, each of the three, cho included, has received exactly one clear
  // and one result.
  s.Frames(91);
  for (TChara* c : {&aki, &ben, &cho}) {
    EXPECT_EQ(s.Received(*c, Clear()), 1);
    EXPECT_EQ(s.ReceivedID(*c, idTMsgGameEpisodeResultNtf), 1);
  }
  s.Frames(300);
  EXPECT_EQ(s.Alive(163), 0);
}

// --- Episode 69: two teams ---

void EqualPointsRankBothTeamsFirstAndTheTimeOutEndsScoring(TEpisodeStage& s) {
  TChara& aki = s.Join("aki", 0);
  TChara& ben = s.Join("ben", 1);
  // Each team has its own start cell: team 0 starts on (49, 42) and team 1 on (49, 56).
  EXPECT_EQ(aki.Point(), (TMapPoint{49, 42}));
  EXPECT_EQ(ben.Point(), (TMapPoint{49, 56}));
  EXPECT_EQ(s.Received(aki, MakePacket<TMsgGameBeginCounterNtf>(0, 0, -1, -1, 4)), 1);
  EXPECT_EQ(s.Received(ben, MakePacket<TMsgGameShowCounterNtf>(0, -1, -1, 4, 1, 2, 3, 4)), 1);
  EXPECT_EQ(s.Received(ben, ObjectivePacket(s.Instance(), "objective")), 1);

  // Only the killer's team scores; the victim gets the team point notice and the killer gets the
  // sound.
  ben.Damage(ben.CurrentHP(), &aki);
  EXPECT_EQ(s.Instance().TeamPoints[0], 1);
  EXPECT_EQ(s.Instance().TeamPoints[1], 0) << "a kill scores for the killer's team only";
  EXPECT_EQ(s.Received(ben, MakePacket<TMsgGameTeamPointNtf>(0, 1)), 1);
  EXPECT_EQ(s.Received(aki, TMsgGameTriggerActionNtf::CreateSound(602, 5025, false, 1)), 1);
  aki.Damage(aki.CurrentHP(), &ben);
  EXPECT_EQ(s.Instance().TeamPoints[1], 1);

  // cho joins 100.5 s into the match and is shown the timer with what remains.
  s.AdvanceClock(100500);
  TChara& cho = s.Join("cho", 1);
  EXPECT_EQ(s.Received(cho, TimerPacket(80, 2)), 1);
  s.AdvanceClock(79000);
  s.Frames(1);
  // 100.5 + 79 = 179.5 s have passed; one more second, 180.5 s, ends the match.
  EXPECT_FALSE(s.Instance().Cleared()) << "179.5 seconds";
  s.AdvanceClock(1000);
  s.Frames(1);
  EXPECT_TRUE(s.Instance().Cleared());
  // A 1 to 1 tie ranks both teams first.
  EXPECT_EQ(s.Instance().TeamRankings[0], 1);
  EXPECT_EQ(s.Instance().TeamRankings[1], 1);
  cho.Damage(cho.CurrentHP(), &ben);
  EXPECT_EQ(s.Instance().TeamPoints[1], 1) << "the match is over";
  // On the next frame the timer is removed and the clear is sent, and 90 frames after that the
  // race result goes out once.
  s.Frames(1);
  EXPECT_EQ(s.Received(aki, RemoveTimer()), 1);
  EXPECT_EQ(s.Received(aki, Clear()), 1);
  s.Frames(90);
  EXPECT_EQ(s.ReceivedID(aki, idTMsgGameRaceEpisodeResultNtf), 1);
  s.Leave(ben);
  EXPECT_EQ(s.ReceivedID(aki, idTMsgErrMsgNtf), 0) << "a leave after the end fails nothing";
}

void AnEmptiedTeamFailsTheMatchOnceAndSendsTheRestBack(TEpisodeStage& s) {
  TChara& aki = s.Join("aki", 0);
  TChara& ben = s.Join("ben", 1);
  TChara& cho = s.Join("cho", 0);
  // ben is the only member of team 1, so this leave empties a team.
  s.Leave(ben);  // a disconnect mid-fight
  // An error notice with code 3020 and no arguments; each of the others gets it once, together
  // with the timer removal and the fail.
  IKelPacket teamGone = MakePacket<TMsgErrMsgNtf>(3020, std::vector<std::string>{}, std::string());
  for (TChara* c : {&aki, &cho}) {
    EXPECT_EQ(s.Received(*c, teamGone), 1);
    EXPECT_EQ(s.Received(*c, RemoveTimer()), 1);
    EXPECT_EQ(s.Received(*c, Fail()), 1);
  }
  // Nobody is sent back after 90 frames; on the 91st (30 × 3 + 1) both are, in join order.
  s.Frames(90);
  EXPECT_TRUE(s.SentToSchool().empty());
  s.Frames(1);
  EXPECT_EQ(s.SentToSchool(), (std::vector<int32_t>{aki.ID, cho.ID}));
  // A second leave after the failure does not repeat the notice.
  s.Leave(cho);
  EXPECT_EQ(s.Received(aki, teamGone), 1);
  // Even well past the match length, a failed match computes no result and sends no clear.
  s.AdvanceClock(200000);
  s.Frames(200);
  EXPECT_FALSE(s.Instance().ResultCalculated()) << "no ranks for a failed match";
  EXPECT_EQ(s.ReceivedID(aki, idTMsgGameRaceEpisodeResultNtf), 0);
  EXPECT_EQ(s.Received(aki, Clear()), 0);
}

void AThirdTeamInTheDataCountsForNeitherSide(TEpisodeStage& s) {
  TChara& aki = s.Join("aki", 0);
  TChara& ben = s.Join("ben", 1);
  TChara& dan = s.Join("dan", 2);
  // Team 2 has no start of its own and starts where team 0 does.
  EXPECT_EQ(dan.Point(), aki.Point()) << "only two sides have a start";
  // With ben gone, team 1 is empty; dan's third team does not keep the match going.
  s.Leave(ben);
  for (TChara* c : {&aki, &dan}) EXPECT_EQ(s.Received(*c, Fail()), 1);
  dan.Damage(dan.CurrentHP(), &aki);
  EXPECT_EQ(s.Instance().TeamPoints[0], 0) << "nothing scores after the failure";
}

// --- Episode 80: the staff room's objects ---

void PushingABoxOntoItsMarkRunsItsGroupOnce(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  // Field 188 begins with 29 episode objects.
  EXPECT_EQ(s.Field(188).EpisodeObjectList().size(), 29u);
  EXPECT_EQ(s.Received(aki, Dialog(s, 244, 1)), 1);
  ASSERT_TRUE(s.Answer(aki, 1));
  EXPECT_EQ(s.Received(aki, ObjectivePacket(s.Instance(), "objective")), 1);

  s.MoveTo(aki, 21, 58);
  TEpisodeObject* box = Object(s, 188, 228);
  ASSERT_NE(box, nullptr);
  PushObject(s.Instance(), *box, aki);
  EXPECT_EQ(Object(s, 188, 228), nullptr) << "cleared away on its mark";
  // aki ends on (21, 57), the cell the box left, so the box went to (21, 56), its mark, and was
  // erased there.
  EXPECT_EQ(aki.Point(), (TMapPoint{21, 57}));
  EXPECT_EQ(s.Received(aki, MakePacket<TMsgGameEraseObjectNtf>(228)), 1);
  EXPECT_EQ(s.Received(aki, TMsgGameTriggerActionNtf::CreateSE(600, 5016, 1)), 1);
  EXPECT_TRUE(s.Instance().HasFlag("spawn1"));
  // The box's group sets spawn1 and leaves 4 triggers armed.
  EXPECT_EQ(s.Instance().Triggers().size(), 4u);

  s.MoveTo(aki, 20, 55);
  TEpisodeObject* pile = Object(s, 188, 230);
  ASSERT_NE(pile, nullptr);
  // Five 1-damage hits break pile 230, which belongs to the group that has already run, so the
  // trigger count does not change.
  for (int hit = 0; hit < 5; ++hit) DamageObject(s.Instance(), *pile, 1, aki);
  EXPECT_EQ(Object(s, 188, 230), nullptr);
  EXPECT_EQ(s.Instance().Triggers().size(), 4u) << "its group has run already";
  s.Frames(60);
  // Sixty frames later the group's spawners have brought 8 monsters.
  EXPECT_EQ(s.Alive(188), 8);
}

void TheLastBoxReachesItsMarkAfterThreePushes(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  // From (36, 33), aki pushes box 257 down one row per push, starting from row 34.
  s.MoveTo(aki, 36, 33);
  TEpisodeObject* box = Object(s, 188, 257);
  ASSERT_NE(box, nullptr);
  for (int push = 1; push <= 2; ++push) {
    PushObject(s.Instance(), *box, aki);
    EXPECT_EQ(box->CellY(), 34 + push);
    EXPECT_FALSE(s.Instance().HasFlag("spawn4"));
  }
  PushObject(s.Instance(), *box, aki);
  EXPECT_EQ(Object(s, 188, 257), nullptr);
  EXPECT_TRUE(s.Instance().HasFlag("spawn4"));
  // The third push reaches the mark; its group lists one cell twice, which yields two spawners for
  // it.
  EXPECT_EQ(s.Instance().Triggers().size(), 6u) << "a cell listed twice gets two spawners";
}

void ATakenBundleCallsItsGroupThirtyTicksLaterEvenAfterTheCarrierLeft(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  TChara& ben = s.Join("ben");
  s.MoveTo(aki, 21, 45);
  s.MoveTo(ben, 21, 45);
  // aki stands next to bundle 235 and takes it up, then logs out while still carrying it.
  TakeUpObject(s.Instance(), *Object(s, 188, 235), aki);
  ASSERT_EQ(aki.KeepObject, Object(s, 188, 235));
  s.Leave(aki);
  s.Frames(10);
  TakeUpObject(s.Instance(), *Object(s, 188, 236), ben);
  ASSERT_EQ(ben.KeepObject, Object(s, 188, 236));
  // 10 + 20 = 30 frames after aki's take-up, spawn2 is still unset; it is set on the 31st.
  s.Frames(20);
  EXPECT_FALSE(s.Instance().HasFlag("spawn2"));
  s.Frames(1);
  EXPECT_TRUE(s.Instance().HasFlag("spawn2")) << "the 31st update after the take-up";
  s.Frames(60);
  // ben's take-up, ten frames later, calls the same group, which has already run, so only one set
  // of spawns appears.
  EXPECT_EQ(s.Alive(188), 14) << "five cells of two and four of one, once: the second call finds the group run";
}

void OneHundredTenKillsClearTheStaffRoom(TEpisodeStage& s) {
  TChara& aki = s.Join("aki");
  s.MoveTo(aki, 30, 40);
  TEpisodeObject* pile = Object(s, 188, 277);
  // Ten 1-damage hits break pile 277 and set spawn6.
  for (int hit = 0; hit < 10; ++hit) DamageObject(s.Instance(), *pile, 1, aki);
  EXPECT_TRUE(s.Instance().HasFlag("spawn6"));
  // The 109th kill on field 188 does not clear the instance, but the 110th does.
  s.KillUntil(188, 109);
  EXPECT_FALSE(s.Instance().Cleared());
  s.KillUntil(188, 1);
  EXPECT_TRUE(s.Instance().Cleared());
  // 31 frames after the clear, the clear is sent; 90 more bring the result, and no monster is left
  // alive.
  s.Frames(31);
  EXPECT_EQ(s.Received(aki, Clear()), 1);
  s.Frames(90);
  EXPECT_EQ(s.ReceivedID(aki, idTMsgGameEpisodeResultNtf), 1);
  EXPECT_EQ(s.Alive(188), 0);
}

struct TScenario {
  const char* Name;
  int32_t EpisodeID;
  int32_t Teams;
  // Each script runs against the stage built for its episode and team count.
  std::function<void(TEpisodeStage&)> Script;
};

const TScenario kScenarios[] = {
    {"GroundFloorTalkOpensTheStairsOnce", 44, 1, GroundFloorTalkOpensTheStairsOnce},
    {"UpperFloorHuntCountsOnlyItsOwnKills", 44, 1, UpperFloorHuntCountsOnlyItsOwnKills},
    {"StartCellArmsTheFirstRectangleAndPassagesGiveOneWave", 61, 1,
     StartCellArmsTheFirstRectangleAndPassagesGiveOneWave},
    {"HallWavesRunUntilTheHundredAndFiftiethKill", 61, 1, HallWavesRunUntilTheHundredAndFiftiethKill},
    {"EqualPointsRankBothTeamsFirstAndTheTimeOutEndsScoring", 69, 2,
     EqualPointsRankBothTeamsFirstAndTheTimeOutEndsScoring},
    {"AnEmptiedTeamFailsTheMatchOnceAndSendsTheRestBack", 69, 2, AnEmptiedTeamFailsTheMatchOnceAndSendsTheRestBack},
    {"AThirdTeamInTheDataCountsForNeitherSide", 69, 3, AThirdTeamInTheDataCountsForNeitherSide},
    {"PushingABoxOntoItsMarkRunsItsGroupOnce", 80, 1, PushingABoxOntoItsMarkRunsItsGroupOnce},
    {"TheLastBoxReachesItsMarkAfterThreePushes", 80, 1, TheLastBoxReachesItsMarkAfterThreePushes},
    {"ATakenBundleCallsItsGroupThirtyTicksLaterEvenAfterTheCarrierLeft", 80, 1,
     ATakenBundleCallsItsGroupThirtyTicksLaterEvenAfterTheCarrierLeft},
    {"OneHundredTenKillsClearTheStaffRoom", 80, 1, OneHundredTenKillsClearTheStaffRoom},
};

// gtest prints a scenario by its name instead of its bytes.
void PrintTo(const TScenario& scenario, std::ostream* os) { *os << scenario.Name; }

class ScriptedEpisode : public ::testing::TestWithParam<TScenario> {};

// Each scenario gets its own stage, so every instance, clock and lock is fresh.
TEST_P(ScriptedEpisode, PlaysAsScripted) {
  TEpisodeStage stage(GetParam().EpisodeID, GetParam().Teams);
  GetParam().Script(stage);
}

// The scenario's Name becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScriptedEpisode, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

// A scripted dialog waits for its one answer: no time-out, the answer chosen should one run out,
// no close button and no closing by a click beside it.
TEST(ScriptedEpisodeDialog, CarriesItsTextItsAnswerAndFixedOptions) {
  TEpisodeStage s(44);
  TChara& aki = s.Join("aki");
  std::vector<std::vector<uint8_t>> shown;
  // Collects the body of every extended dialog sent on join; exactly one is expected, NPC 102's
  // dialog 10.
  for (const IKelPacket& p : s.Connection(aki).Sent)
    if (p->ID() == idTMsgGameNpcDialogExResponseNtf) shown.push_back(BodyBytes(*p));
  TExpectedBytes expected;
  // The texts come from the instance's Line lookups, converted to UTF-16, and sit between the
  // fixed integer fields.
  expected.I32(102).I32(10).I32(0).CountedText(Utf8ToUtf16(s.Instance().Line("npc102.dialog10")));
  expected.U16(1).CountedText(Utf8ToUtf16(s.Instance().Line("npc102.dialog10.answer")));
  expected.I32(0).I32(1).I32(0).I32(0);
  EXPECT_EQ(shown, std::vector<std::vector<uint8_t>>{expected.Bytes()});
}

// Every scripted episode runs on the sample world: its fields have maps, each team starts on a
// walkable cell of its own field, and every line it speaks is in the texts.
TEST(ScriptedEpisodeData, EveryEpisodeStartsOnAWalkableCellWithItsLinesWritten) {
  const struct {
    int32_t Episode, Teams;
    std::vector<std::string> Keys;
  } cases[] = {
      {41, 1, {"npc110.dialog1", "npc110.dialog2", "objective", "cleared"}},
      {44,
       1,
       {"npc102.dialog10", "npc100.dialog1", "npc100.dialog2", "npc101.dialog1", "npc101.dialog7", "npc168.dialog2",
        "npc168.dialog3", "npc168.dialog4", "npc168.dialog5", "npc168.dialog6", "objective.officer",
        "objective.president", "notice.upstairs", "notice.upstairsHunt", "notice.hunt", "notice.cleared"}},
      {61, 1, {"npc196.dialog1", "npc196.dialog2", "objective"}},
      {69, 2, {"objective"}},
      {80, 1, {"npc244.dialog1", "objective"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Episode);
    // A stage is built for each episode and team count listed below.
    TEpisodeStage stage(c.Episode, c.Teams);  // the world registers the classes as the server's start does
    EXPECT_TRUE(IsEpisodeRegistered(c.Episode));
    for (int team = 0; team < c.Teams; ++team) {
      // One character joins per team, so each team's start cell is checked.
      TChara& chara = stage.Join("t" + std::to_string(team), uint8_t(team));
      ASSERT_NE(chara.Field, nullptr);
      // The start cell has to be one the character can move on.
      EXPECT_TRUE(chara.Field->CanMove(chara.Point().X, chara.Point().Y));
    }
    for (const std::string& key : c.Keys) {
      EXPECT_FALSE(stage.Instance().Line(key).empty()) << key;
      // A prefix test: every key starting with npc needs a matching .answer line as well.
      if (key.rfind("npc", 0) == 0) {
        EXPECT_FALSE(stage.Instance().Line(key + ".answer").empty()) << key;
      }
    }
  }
}

}  // namespace
