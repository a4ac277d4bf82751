// The episodes of the town's second gate played through the real binary by our client over
// loopback sockets, each from the gate to its result and back on the school service: the
// gymnasium's balls (61), the errand up the stairs to the council's hunt (44), the staff room's
// boxes, bundles and piles (80), and the schoolyard match between two teams until its time is up
// (69). The monsters' rows of the temporary root give them one HP, so every kill is one attack
// request; the players stand where the monsters come and strike at what the server announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"
#include "support/episode_walkthrough.h"
#include "support/expected_bytes.h"

namespace {

using namespace client;

constexpr int32_t kWarpGateKind = 10;  // the trigger action announcing a warp gate

class SecondGateWalkthrough : public EpisodeWalkthrough {
 protected:
  // The server's clock runs four times as fast, so the waves and waits of the episodes take a
  // quarter of their time.
  SecondGateWalkthrough() { Server.SetClockRate(4); }

  // Every attraction frame each player has received since it entered, the entry's included.
  std::vector<TFrame> Seen[3];

  void Enter(int32_t episode, int size, uint8_t teams = 1, std::vector<int> secondTeam = {}) {
    StartParty(episode, size, teams, std::move(secondTeam));
    for (int i = 0; i < size; ++i) Seen[i] = Entries[i];
  }

  // Reads player i's frames, keeping them, until one of this ID that `match` accepts; false when
  // none comes within fifteen seconds.
  bool AwaitNew(int i, uint16_t id, const std::function<bool(const TFrame&)>& match = {}) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<TFrame> frame = Players[i].Attraction.Receive();
      if (!frame) return false;
      Seen[i].push_back(std::move(*frame));
      if (Seen[i].back().ID == id && (!match || match(Seen[i].back()))) return true;
    }
    return false;
  }

  // Waits, unless already shown, until player i is shown the NPC's dialog.
  bool AwaitDialog(int i, int32_t npc, int32_t dialog) {
    return HasDialog(Seen[i], npc, dialog) || AwaitNew(i, idTMsgGameNpcDialogExResponseNtf, [&](const TFrame& f) {
             return ReadNpcDialog(f).NpcID == npc && ReadNpcDialog(f).DialogID == dialog;
           });
  }

  // Everything the server sent player i before it answered an empty attack sent now, so
  // everything any request that reached the server earlier caused.
  void Sync(int i) { StrikeAt(Players[i], {}, Seen[i]); }

  // The monsters of these types announced to the party so far.
  TKnownMonsters Announced(const std::set<int32_t>& types) {
    TKnownMonsters known;
    for (int i = 0; i < PartySize; ++i) NoteMonsters(Seen[i], types, known);
    return known;
  }

  void Walk(int i, const std::vector<TMapPoint>& hops) {
    for (TMapPoint hop : hops) Players[i].Attraction.Send(TMsgGameSetPosReq(hop));
  }

  // Each asks to go home; see BackInTown.
  void ComeHome(int32_t episode) {
    for (int i = 0; i < PartySize; ++i) TRoomClient(Players[i]).ReturnToSchool();
    BackInTown(episode);
  }

  // Every member, back in the town, may use the gate, which offers the episode again, and the
  // room is gone, so a new one may be made.
  void BackInTown(int32_t episode) {
    for (int i = 0; i < PartySize; ++i) {
      std::vector<int32_t> offered = TRoomClient(Players[i]).EnterLobby(Gate);
      EXPECT_NE(std::find(offered.begin(), offered.end(), episode), offered.end()) << Names[i];
    }
    EXPECT_NE(ReserveRoomWhenFree(Players[0]), 0);
  }

  // Every member is told the episode is cleared and then given the one-team result naming all.
  void ExpectClearedWithTheResult() {
    std::set<int32_t> party;
    for (int i = 0; i < PartySize; ++i) party.insert(Players[i].CharaID());
    for (int i = 0; i < PartySize; ++i) {
      ASSERT_TRUE(!OfID(Seen[i], idTMsgGameEpisodeResultNtf).empty() || AwaitNew(i, idTMsgGameEpisodeResultNtf))
          << Names[i];
      EXPECT_TRUE(HasKind(Seen[i], kClearedKind)) << Names[i];
      ExpectResultNaming(Seen[i], party);
    }
  }

  // The frames of player i since `from` with this ID.
  std::vector<TFrame> Since(int i, size_t from, uint16_t id) {
    return OfID(std::vector<TFrame>(Seen[i].begin() + from, Seen[i].end()), id);
  }
};

TEST_F(SecondGateWalkthrough, Episode61TheGymsBallsAreCaughtByAttacksAndThePartyComesBackWithTheResult) {
  constexpr int32_t kTeacher = 196, kBall = 247;
  MakeMonstersFrail(Server, {kBall});
  if (HasFatalFailure()) return;
  Enter(61, 2);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(HasDialog(Seen[i], kTeacher, 1)) << Names[i];
    Players[i].Attraction.Send(TMsgGameNpcDialogSelectReq(1, 0));
  }
  // Along the west and north passages into the hall, where the balls come without end.
  const TMapPoint stand{58, 38};
  Walk(0, {{21, 44}, {21, 37}, {21, 31}, {29, 31}, {37, 31}, {45, 31}, {52, 31}, stand});
  std::vector<TFrame> struck = Hunt({{&Players[0], stand}}, {kBall}, 150, {{&Players[1], &Seen[1]}})[0];
  Seen[0].insert(Seen[0].end(), struck.begin(), struck.end());
  if (HasFailure()) return;

  // Thirty frames after the last ball the teacher thanks them; the answer ends the episode.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(AwaitDialog(i, kTeacher, 2)) << Names[i];
  for (int i = 0; i < 2; ++i) Players[i].Attraction.Send(TMsgGameNpcDialogSelectReq(2, 0));
  ExpectClearedWithTheResult();
  ComeHome(61);
}

TEST_F(SecondGateWalkthrough, Episode44TheErrandLeadsUpstairsWhereTheMonstersAreWipedOut) {
  constexpr int32_t kTeacher = 102, kOfficer = 100, kSecretary = 101, kPresident = 168;
  constexpr int32_t kModel = 142, kDust = 143;
  MakeMonstersFrail(Server, {kModel, kDust});
  if (HasFatalFailure()) return;
  Enter(44, 3);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(HasDialog(Seen[i], kTeacher, 10)) << Names[i] << ": the errand";

  // The officer on the ground floor: a word from one brings its dialogs to all.
  Players[0].Attraction.Send(TMsgGameNpcTalkReq(kOfficer));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AwaitDialog(i, kOfficer, 1)) << Names[i];
  Players[1].Attraction.Send(TMsgGameNpcDialogSelectReq(1, 0));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AwaitDialog(i, kOfficer, 2)) << Names[i];
  // Two answer the second: the stairs open once and the officer leaves once.
  size_t before[3];
  for (int i = 0; i < 3; ++i) before[i] = Seen[i].size();
  Players[0].Attraction.Send(TMsgGameNpcDialogSelectReq(2, 0));
  Players[2].Attraction.Send(TMsgGameNpcDialogSelectReq(2, 0));
  Sync(0);
  Sync(2);
  for (int i = 0; i < 3; ++i) {
    Sync(i);
    std::vector<int32_t> kinds;
    for (const TFrame& f : Since(i, before[i], idTMsgGameTriggerActionNtf)) kinds.push_back(ReadTriggerActionKind(f));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kWarpGateKind), 1) << Names[i];
    EXPECT_EQ(Since(i, before[i], idTMsgGameNpcDeleteNtf).size(), 1u) << Names[i];
  }

  // Up the stairs through the gate, each onto the upper floor's landing.
  for (int i = 0; i < 3; ++i) {
    Players[i].Attraction.Send(TMsgGameWarpReq(1));
    ASSERT_TRUE(AwaitNew(i, idTMsgGameWarpAns)) << Names[i];
    Players[i].Attraction.Send(TMsgGameWarpDoneReq());
    ASSERT_TRUE(AwaitNew(i, idTMsgGameWarpResultNtf)) << Names[i];
  }
  // The secretary calls the president, whose briefing goes to all; the third answer starts the
  // hunt, the fourth repeats the orders.
  Players[0].Attraction.Send(TMsgGameNpcTalkReq(kSecretary));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AwaitDialog(i, kSecretary, 1)) << Names[i];
  const std::pair<int, int32_t> briefing[] = {{0, 1}, {1, 2}, {2, 3}, {0, 4}};
  for (auto [who, dialog] : briefing) {
    Players[who].Attraction.Send(TMsgGameNpcDialogSelectReq(dialog, 0));
    if (dialog < 4) {
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(AwaitDialog(i, kPresident, dialog + 1)) << Names[i];
      }
    }
  }

  // Three stands between the pillars from which every place the monsters come from is in reach.
  const TMapPoint stands[3] = {{52, 33}, {67, 40}, {56, 47}};
  Walk(0, {{50, 41}, {50, 34}, stands[0]});
  Walk(1, {{60, 44}, stands[1]});
  Walk(2, {stands[2]});
  std::vector<THunter> hunters;
  for (int i = 0; i < 3; ++i) hunters.push_back({&Players[i], stands[i]});
  auto struck = Hunt(hunters, {kModel, kDust}, 200, {}, Announced({kModel, kDust}));
  for (int i = 0; i < 3; ++i) Seen[i].insert(Seen[i].end(), struck[i].begin(), struck[i].end());
  if (HasFailure()) return;

  // Four seconds after the last the president thanks them; two answer, the episode ends once.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AwaitDialog(i, kPresident, 5)) << Names[i];
  Players[1].Attraction.Send(TMsgGameNpcDialogSelectReq(5, 0));
  Players[0].Attraction.Send(TMsgGameNpcDialogSelectReq(5, 0));
  ExpectClearedWithTheResult();
  ComeHome(44);
}

TEST_F(SecondGateWalkthrough, Episode80BoxesBundlesAndPilesReleaseTheMonstersUntilTheStaffRoomIsCleared) {
  constexpr int32_t kTeacher = 244, kHeap = 279;
  constexpr int32_t kBox = 228, kBundle = 235, kPile = 277;
  MakeMonstersFrail(Server, {kHeap});
  if (HasFatalFailure()) return;
  Enter(80, 2);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(HasDialog(Seen[i], kTeacher, 1)) << Names[i];
  Players[0].Attraction.Send(TMsgGameNpcDialogSelectReq(1, 0));

  // Aki pushes the middle box up onto its mark from below: it is erased, and the first group
  // comes from the shelves.
  Walk(0, {{21, 58}});
  Players[0].Attraction.Send(TMsgGamePushObjectReq(kBox));
  ASSERT_TRUE(AwaitNew(0, idTMsgGameEraseObjectNtf));
  EXPECT_EQ(BodyReader(Seen[0].back()).ReadInt32(), kBox);
  // ... then carries a bundle off the shelf: the second group a second later.
  Walk(0, {{21, 50}, {21, 45}});
  Players[0].Attraction.Send(TMsgGameTakeUpObjectReq(kBundle));
  ASSERT_TRUE(AwaitNew(0, idTMsgGameTakeUpObjectAns));
  EXPECT_EQ(ReadObjectAns(Seen[0].back()).RC, 1);
  // Ben waits at the shelves' north end; the two groups bring 22.
  const TMapPoint shelves[2] = {{21, 45}, {22, 36}};
  Walk(1, {{21, 54}, {21, 46}, {22, 38}, shelves[1]});
  auto struck = Hunt({{&Players[0], shelves[0]}, {&Players[1], shelves[1]}}, {kHeap}, 22, {}, Announced({kHeap}));
  for (int i = 0; i < 2; ++i) Seen[i].insert(Seen[i].end(), struck[i].begin(), struck[i].end());
  if (HasFailure()) return;

  // Ben breaks a pile by the cabinets, one point a blow: the last group, without end.
  const TAttackTargetRec pile{kTargetEpisodeObject, kPile, 31, 39};
  for (int blow = 0; blow < 9; ++blow) StrikeAt(Players[1], {pile}, Seen[1]);
  EXPECT_TRUE(OfID(Seen[1], idTMsgGameDestroyObjectNtf).empty()) << "the pile has ten points";
  StrikeAt(Players[1], {pile}, Seen[1]);
  ASSERT_TRUE(!OfID(Seen[1], idTMsgGameDestroyObjectNtf).empty() || AwaitNew(1, idTMsgGameDestroyObjectNtf));
  const TMapPoint cabinets[2] = {{25, 44}, {29, 40}};
  Walk(0, {cabinets[0]});
  Walk(1, {cabinets[1]});
  struck = Hunt({{&Players[0], cabinets[0]}, {&Players[1], cabinets[1]}}, {kHeap}, 88, {}, Announced({kHeap}));
  for (int i = 0; i < 2; ++i) Seen[i].insert(Seen[i].end(), struck[i].begin(), struck[i].end());
  if (HasFailure()) return;

  ExpectClearedWithTheResult();
  ComeHome(80);
}

TEST_F(SecondGateWalkthrough, Episode69TwoTeamsFightUntilTheTimeIsUpAndAreRanked) {
  // The server's clock runs twenty times as fast: the match's three minutes pass in nine seconds.
  Server.SetClockRate(20);
  Enter(69, 2, 2, {1});
  if (HasFatalFailure()) return;
  // Aki's team starts north, Ben's south; the first to load sees the whole three minutes.
  std::vector<TFrame> timers = OfID(Seen[0], idTMsgGameBeginTimerNtf);
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].Body, (TExpectedBytes{}.I32(801).I32(180).I32(-1).I32(0).I32(2).I32(2).I32(0).I32(0)
                                 .I32(-1).I32(-1).I32(0).I32(0).I32(0).I32(0).Bytes()));

  // Aki walks within reach and strikes until Ben falls: a point for Aki's team, told to both.
  Walk(0, {{49, 48}});
  const TAttackTargetRec ben{kTargetChara, Players[1].CharaID(), 49, 56};
  size_t entered = Seen[0].size(), benEntered = Seen[1].size();
  for (int blow = 0; blow < 300 && Since(0, entered, idTMsgGameTeamPointNtf).empty(); ++blow)
    StrikeAt(Players[0], {ben}, Seen[0]);
  std::vector<TFrame> points = Since(0, entered, idTMsgGameTeamPointNtf);
  ASSERT_EQ(points.size(), 1u) << "Ben never fell";
  EXPECT_EQ(points[0].Body, (TExpectedBytes{}.U8(0).Fill(0xCC, 3).I32(1).Bytes()));
  ASSERT_TRUE(AwaitNew(1, idTMsgGameTeamRankingNtf));
  EXPECT_EQ(Since(1, benEntered, idTMsgGameTeamPointNtf).size(), 1u);
  EXPECT_TRUE(TellsOwnDeath(Players[1], Seen[1]));
  // Ben gets up where he fell and plays on.
  Players[1].Attraction.Send(TMsgGameRevivalChar119Req());
  ASSERT_TRUE(AwaitNew(1, idTMsgGameRevivalChar119Ans));

  // Three minutes after the first load the match ends: cleared, and three seconds later the
  // race result with Aki's team first.
  for (int i = 0; i < 2; ++i) {
    bool ended = false;
    for (int wait = 0; wait < 3 && !ended; ++wait) ended = AwaitNew(i, idTMsgGameRaceEpisodeResultNtf);
    ASSERT_TRUE(ended) << Names[i];
    EXPECT_TRUE(HasKind(Seen[i], kClearedKind)) << Names[i];
    EXPECT_FALSE(HasKind(Seen[i], kFailedKind)) << Names[i];
    // Per team its number, points and rank (Aki's team first), then per member its team.
    TExpectedBytes result;
    result.U16(2);
    result.U8(0).Fill(0xCC, 3).I32(1).U8(1).U8(0).Fill(0xCC, 2);
    result.U8(1).Fill(0xCC, 3).I32(0).U8(2).U8(0).Fill(0xCC, 2);
    result.U16(2);
    for (int m = 0; m < 2; ++m) result.I32(Players[m].CharaID()).U8(uint8_t(m)).I32(0).I32(0).U16(0);
    EXPECT_EQ(Seen[i].back().Body, result.Bytes()) << Names[i];
  }

  // Each answers the result and is sent back to the school service.
  for (int i = 0; i < 2; ++i) {
    Players[i].Attraction.Send(TMsgGameRaceEpisodeResultDoneReq());
    ASSERT_TRUE(AwaitNew(i, idTMsgGotoSvrNtf)) << Names[i];
    EXPECT_EQ(ReadGotoSvrNtf(Seen[i].back()).Port, Players[i].SchoolPort());
    Players[i].EnterSchool();
    Players[i].LoadField();
    Players[i].Attraction.Close();
  }
  BackInTown(69);
}

}  // namespace
