// The way of a party from the town into an episode and back through the real binary and our
// client over loopback sockets: the town's gate, a wait room made and joined, the start that
// sends every member to the attraction service, the episode's field, then either a member lost
// on the way or the library hunt played to its result by attack requests alone; the way home,
// and the room's place free again once its last player has left. The lobby handlers' answers
// and the episode's steps are tested in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/episode_walkthrough.h"

namespace {

using namespace client;

TEST_F(EpisodeWalkthrough, APartyOfThreePlaysAndComesBackAndTheRoomIsFreedAfterTheLast) {
  StartParty();
  if (HasFatalFailure()) return;

  // One member drops out; the others go on and then go home.
  Players[2].Attraction.Close();
  auto left = Players[0].Attraction.ReceiveUntil(idTMsgGameEpisodeCharLeaveNtf);
  ASSERT_TRUE(left);
  EXPECT_EQ(BodyReader(*left).ReadInt32(), Players[2].CharaID());
  TRoomClient(Players[1]).ReturnToSchool();
  TRoomClient(Players[0]).ReturnToSchool();

  TRoomClient again(Players[1]);
  again.EnterLobby(Gate);
  uint16_t made = ReserveRoomWhenFree(Players[1]);
  EXPECT_NE(made, 0);
  EXPECT_NE(made, Room);
}

// --- The library hunt played to its result ---

constexpr int32_t kGhost = 141;
constexpr int32_t kLibrarian = 110;
constexpr int32_t kGhostsToCatch = 200;

// Where each player hunts, and the hops there from the episode's start (55, 27): free floor,
// each at most eight cells from the last. Within twelve cells of one of the three stands lie all
// 38 places the ghosts come from.
const std::vector<TMapPoint> kWays[3] = {
    {{50, 30}, {42, 30}, {34, 30}, {28, 34}, {28, 38}},
    {{55, 33}, {52, 41}},
    {{62, 33}, {66, 39}},
};

// Notes the ghosts spawned and forgets those the frames' attack answers say were hit.
void NoteFrames(const std::vector<TFrame>& frames, TKnownMonsters& ghosts) {
  NoteMonsters(frames, {kGhost}, ghosts);
  for (const TFrame& f : OfID(frames, idTMsgGameAttackAns))
    for (const TAttackTargetRec& t : ReadAttackAns(f).Targets)
      if (t.HitType != kInvalidHit && t.Damage > 0) ghosts.erase(t.ID);
}

TEST_F(EpisodeWalkthrough, APartyOfThreeCatchesTheGhostsByAttacksAndComesBackWithTheResult) {
  // The server's clock runs four times as fast, so the waits of the episode take a quarter.
  Server.SetClockRate(4);
  MakeMonstersFrail(Server, {kGhost});
  if (HasFatalFailure()) return;
  StartParty();
  if (HasFatalFailure()) return;

  // Everything each player receives from here on.
  std::vector<TFrame> all[3];
  for (int i = 0; i < 3; ++i) {
    std::vector<TFrame> dialogs = OfID(Entries[i], idTMsgGameNpcDialogExResponseNtf);
    ASSERT_EQ(dialogs.size(), 1u) << Names[i];
    EXPECT_EQ(ReadNpcDialog(dialogs[0]).NpcID, kLibrarian);
    EXPECT_EQ(ReadNpcDialog(dialogs[0]).DialogID, 1);
  }
  // The librarian's first dialog answered by one, the second (shown to all) by another.
  Players[0].Attraction.Send(TMsgGameNpcDialogSelectReq(1, 1));
  for (int i = 0; i < 3; ++i) {
    auto frames = Players[i].AwaitAttraction(idTMsgGameNpcDialogExResponseNtf, "the second dialog");
    EXPECT_EQ(ReadNpcDialog(frames.back()).DialogID, 2) << Names[i];
    all[i].insert(all[i].end(), frames.begin(), frames.end());
  }
  Players[1].Attraction.Send(TMsgGameNpcDialogSelectReq(2, 1));
  for (int i = 0; i < 3; ++i)
    for (TMapPoint hop : kWays[i]) Players[i].Attraction.Send(TMsgGameMoveEndReq(hop));

  // Blow after blow from the three stands until the counter shows the last ghost caught. The
  // ghosts come in waves of two at each place, one every six frames (a fifth of a second), and a
  // place's next wave only once its last is caught: three waves and a bit, about a second. The
  // result follows the last catch by 180 frames (six seconds of the world's clock).
  TKnownMonsters ghosts;
  int32_t shown = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (shown < kGhostsToCatch) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "caught " << shown;
    bool none = ghosts.empty();
    for (int i = 0; i < 3; ++i) {
      std::vector<TFrame> frames = Strike(Players[i], ghosts, all[i]);
      NoteFrames(frames, ghosts);
      for (const TFrame& f : OfID(frames, idTMsgGameDisplayCounterNtf)) shown = std::max(shown, ReadDisplayCounterNtf(f));
    }
    if (none) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }

  // The clearing, then the result, told to all three.
  for (int i = 0; i < 3; ++i) {
    if (OfID(all[i], idTMsgGameEpisodeResultNtf).empty()) {
      auto rest = Players[i].AwaitAttraction(idTMsgGameEpisodeResultNtf, "the result");
      all[i].insert(all[i].end(), rest.begin(), rest.end());
    }
    std::vector<int32_t> counters;
    for (const TFrame& f : OfID(all[i], idTMsgGameDisplayCounterNtf)) counters.push_back(ReadDisplayCounterNtf(f));
    ASSERT_EQ(counters.size(), size_t(kGhostsToCatch)) << Names[i] << ": one notice a ghost";
    for (int32_t k = 0; k < kGhostsToCatch; ++k) ASSERT_EQ(counters[k], k + 1) << Names[i];
    std::vector<int32_t> kinds;
    for (const TFrame& f : OfID(all[i], idTMsgGameTriggerActionNtf)) kinds.push_back(ReadTriggerActionKind(f));
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kClearedKind), kinds.end()) << Names[i];
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), kFailedKind), kinds.end()) << Names[i];
    // The cleared notice comes between the last count and the result.
    std::vector<uint16_t> order = IDs(all[i]);
    auto lastCount = std::find(order.rbegin(), order.rend(), idTMsgGameDisplayCounterNtf).base();
    auto result = std::find(lastCount, order.end(), idTMsgGameEpisodeResultNtf);
    EXPECT_NE(std::find(lastCount, result, idTMsgGameMessageNtf), result) << Names[i];
    std::vector<TFrame> results = OfID(all[i], idTMsgGameEpisodeResultNtf);
    ASSERT_EQ(results.size(), 1u) << Names[i];
    std::vector<TEpisodeResultLine> lines = ReadEpisodeResultNtf(results[0]);
    ASSERT_EQ(lines.size(), 3u) << Names[i];
    std::set<std::pair<int32_t, std::string>> named, expected;
    for (const TEpisodeResultLine& line : lines) {
      named.insert({line.ID, line.Name});
      EXPECT_EQ(line.TeamID, lines[0].TeamID) << "one team";
      EXPECT_EQ(line.EpisodePoint, 0) << "the hunt gives no points";
    }
    for (int j = 0; j < 3; ++j) expected.insert({Players[j].CharaID(), Names[j]});
    EXPECT_EQ(named, expected) << Names[i];
  }

  // Home again: each is in the town's normal state, where its gate opens the lobby once more,
  // and the room and its episode are gone, so a new room can be made.
  for (int i = 0; i < 3; ++i) {
    TRoomClient player(Players[i]);
    player.ReturnToSchool();
    EXPECT_EQ(player.EnterLobby(Gate), std::vector<int32_t>{kLibraryHunt}) << Names[i];
  }
  uint16_t made = ReserveRoomWhenFree(Players[0]);
  EXPECT_NE(made, 0);
}

}  // namespace
