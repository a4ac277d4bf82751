// The way of a party from the town into an episode and back through the real binary and our
// client over loopback sockets: the town's gate, a wait room made and joined, the start that
// sends every member to the attraction service, the episode's field, then either a member lost
// on the way or the library hunt played to its result by attack requests alone; the way home,
// and the room's place free again once its last player has left. The lobby handlers' answers
// and the episode's steps are tested in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "client/room_client.h"
#include "client/world_client.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/frame_lists.h"
#include "support/test_server.h"

namespace {

using namespace client;

constexpr int32_t kEpisode = 41;

// Up to three players in one started room of an episode, inside the episode's field. One room
// on the whole server (MaxWaitRooms=1): a new one can only be made once the first is gone.
class EpisodeWalkthrough : public testing::Test {
 protected:
  TTestServer Server{TTestServer::TSettingsMap{{"MaxWaitRooms", "1"}}};
  TWorldClient Players[3];
  const char* Names[3] = {"aki", "ben", "cho"};
  int PartySize = 3;
  int32_t Gate = 0;
  uint16_t Room = 0;
  // Every frame of each player's entry into the attraction service and the episode's field.
  std::vector<TFrame> Entries[3];

  // Starts the server (the test may change its root first) and takes the first `size` players
  // from the town's gate offering the episode through the lobby and the room into the episode;
  // those named in `secondTeam` play on the room's second team.
  void StartParty(int32_t episode = kEpisode, int size = 3, uint8_t teams = 1, std::vector<int> secondTeam = {}) {
    PartySize = size;
    Server.Start();
    std::vector<int32_t> gates;
    for (int i = 0; i < size; ++i) {
      Players[i].Join(Server.Port("Login"), Names[i]);
      Players[i].EnterSchool();
      gates = FindEpisodeGates(Players[i].LoadField());
    }
    TRoomClient owner(Players[0]);
    for (int32_t gate : gates) {
      std::vector<int32_t> offered = owner.EnterLobby(gate);
      if (std::find(offered.begin(), offered.end(), episode) != offered.end()) {
        Gate = gate;
        break;
      }
      owner.LeaveLobby();
    }
    ASSERT_NE(Gate, 0) << "no gate of the town offers episode " << episode;
    Room = owner.MakeRoom("ghost hunt", episode, teams);
    std::vector<TRoomClient> members;
    for (int i = 1; i < size; ++i) {
      TRoomClient& member = members.emplace_back(Players[i]);
      member.EnterLobby(Gate);
      auto shown = member.Rooms();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].ID, Room);
      EXPECT_EQ(shown[0].Title, "ghost hunt");
      member.JoinRoom(Room);
      if (std::find(secondTeam.begin(), secondTeam.end(), i) != secondTeam.end()) member.SelectTeam(2);
      member.Ready(true);
    }

    owner.Start();
    for (int i = 0; i < size; ++i) {
      TRoomClient room(Players[i]);
      TGotoSvr to = room.AwaitGotoSvr();
      EXPECT_EQ(to.Port, Server.Port("Attraction"));
      EXPECT_EQ(to.Address, 0x0100007Fu);
      Entries[i] = room.EnterEpisode(to);
      EXPECT_EQ(OfID(Entries[i], idTMsgGameEpisodeInfoNtf).size(), 1u);
    }
  }

  // The last player gone, the room and its episode go at the next frame: asks until a new room
  // may be made, and answers its number (0 when none could).
  uint16_t ReserveRoomWhenFree(TWorldClient& player) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      player.School.Send(TMsgLobbyReserveMakeRoomReq());
      auto answer = player.School.ReceiveUntil(idTMsgLobbyReserveMakeRoomAns);
      if (!answer) throw std::runtime_error("no answer to the room reservation");
      if (uint16_t made = ReadReserveMakeRoomAns(*answer).RoomID) return made;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
};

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
constexpr int32_t kCleared = 25, kFailed = 26;  // trigger action kinds
constexpr uint8_t kInvalidHit = 3;
constexpr size_t kTargetsPerAttack = 16;  // the most one attack request may name

// Where each player hunts, and the hops there from the episode's start (55, 27): free floor,
// each at most eight cells from the last. Within twelve cells of one of the three stands lie all
// 38 places the ghosts come from.
const std::vector<TMapPoint> kWays[3] = {
    {{50, 30}, {42, 30}, {34, 30}, {28, 34}, {28, 38}},
    {{55, 33}, {52, 41}},
    {{62, 33}, {66, 39}},
};

// The root's rows of the given episode monsters at level 0, which gives each one HP, so any
// blow kills it. A row's monster damage follows its HP: one point at most per two seconds.
void MakeMonstersFrail(const TTestServer& server, std::initializer_list<int32_t> types) {
  std::string table = ReadFile(server.Root() / "db" / "EpisodeMonster.txt");
  for (int32_t type : types) {
    size_t row = table.find("\n" + std::to_string(type) + ",");
    ASSERT_NE(row, std::string::npos) << "the sample monster " << type << "'s row changed";
    size_t end = table.find("\r\n", row + 1);
    size_t level = table.rfind(',', end);
    ASSERT_LT(row, level);
    table.replace(level + 1, end - level - 1, "0");
  }
  WriteFile(server.Root() / "db" / "EpisodeMonster.txt", table);
}

// Ghosts known to be about (from spawn notices) and not yet caught, with where they came.
using TGhosts = std::map<int32_t, TMapPoint>;

void NoteFrames(const std::vector<TFrame>& frames, TGhosts& ghosts, int32_t type = kGhost) {
  for (const TFrame& f : frames) {
    if (f.ID == idTMsgGameMonSpawnNtf) {
      TMonsterInfo m = ReadMonSpawnNtf(f);
      if (m.MonsterType == type) ghosts[m.ID] = m.Point;
    } else if (f.ID == idTMsgGameAttackAns) {
      for (const TAttackTargetRec& t : ReadAttackAns(f).Targets)
        if (t.HitType != kInvalidHit && t.Damage > 0) ghosts.erase(t.ID);
    }
  }
}

// One attack on up to sixteen known ghosts (any number, none included); every attraction frame
// up to the player's own answer, which is appended to `all`.
// With a stand, only those within `reach` cells of it are named.
std::vector<TFrame> Strike(TWorldClient& player, const TGhosts& ghosts, std::vector<TFrame>& all,
                           std::optional<TMapPoint> stand = std::nullopt, int reach = 10) {
  std::vector<TAttackTargetRec> targets;
  for (auto [id, at] : ghosts) {
    if (targets.size() == kTargetsPerAttack) break;
    if (stand && std::hypot(at.X - stand->X, at.Y - stand->Y) > reach) continue;
    targets.push_back({2, id, at.X, at.Y});
  }
  TAttackTargetRec main = targets.empty() ? TAttackTargetRec{32, 0, 0, 0} : targets[0];
  player.Attraction.Send(TMsgGameAttackReq(0, main, targets));
  std::vector<TFrame> frames;
  // The episode's own notices keep coming, so the wait for the answer has a deadline of its own.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::optional<TFrame> frame = player.Attraction.Receive();
    if (!frame) break;
    frames.push_back(*frame);
    all.push_back(std::move(*frame));
    if (frames.back().ID == idTMsgGameAttackAns && ReadAttackAns(frames.back()).CharaID == player.CharaID())
      return frames;
  }
  throw std::runtime_error("no answer to an attack");
}

TEST_F(EpisodeWalkthrough, APartyOfThreeCatchesTheGhostsByAttacksAndComesBackWithTheResult) {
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
  // result follows the last catch by 180 frames (six seconds), most of this test's time.
  TGhosts ghosts;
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
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kCleared), kinds.end()) << Names[i];
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), kFailed), kinds.end()) << Names[i];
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
    EXPECT_EQ(player.EnterLobby(Gate), std::vector<int32_t>{kEpisode}) << Names[i];
  }
  uint16_t made = ReserveRoomWhenFree(Players[0]);
  EXPECT_NE(made, 0);
}

// --- The other episodes of the town's second gate, played to their results ---

bool HasDialog(const std::vector<TFrame>& frames, int32_t npc, int32_t dialog) {
  for (const TFrame& f : OfID(frames, idTMsgGameNpcDialogExResponseNtf))
    if (ReadNpcDialog(f).NpcID == npc && ReadNpcDialog(f).DialogID == dialog) return true;
  return false;
}

bool HasKind(const std::vector<TFrame>& frames, int32_t kind) {
  for (const TFrame& f : OfID(frames, idTMsgGameTriggerActionNtf))
    if (ReadTriggerActionKind(f) == kind) return true;
  return false;
}

// The others of the party, whose frames are read as they come (into `Seen`) while one hunts.
struct TOnlooker {
  TWorldClient* Player;
  std::vector<TFrame>* Seen;
};

// One who strikes, and where it stands.
struct THunter {
  TWorldClient* Player;
  TMapPoint Stand;
};

// The hunters strike in turn at the monsters of the types they have been told of, each within
// reach of its stand, until `kills` have died by their blows; every frame each received
// meanwhile, in the hunters' order.
std::vector<std::vector<TFrame>> Hunt(const std::vector<THunter>& hunters, std::set<int32_t> types, int kills,
                                      const std::vector<TOnlooker>& onlookers = {}) {
  TGhosts monsters;
  std::vector<std::vector<TFrame>> all(hunters.size());
  auto note = [&](const std::vector<TFrame>& frames) {
    for (const TFrame& f : OfID(frames, idTMsgGameMonSpawnNtf)) {
      TMonsterInfo m = ReadMonSpawnNtf(f);
      if (types.count(m.MonsterType)) monsters[m.ID] = m.Point;
    }
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (kills > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << kills << " left to kill";
      break;
    }
    size_t known = monsters.size(), received = 0;
    for (size_t h = 0; h < hunters.size() && kills > 0; ++h) {
      std::vector<TFrame> frames = Strike(*hunters[h].Player, monsters, all[h], hunters[h].Stand);
      received += frames.size();
      for (const TFrame& f : OfID(frames, idTMsgGameAttackAns)) {
        auto answer = ReadAttackAns(f);
        if (answer.CharaID != hunters[h].Player->CharaID()) continue;  // each counts its own blows
        for (const TAttackTargetRec& t : answer.Targets)
          if (t.HitType != kInvalidHit && t.Damage > 0 && monsters.erase(t.ID)) --kills;
      }
      note(frames);
    }
    for (const TOnlooker& o : onlookers)
      while (auto frame = o.Player->Attraction.Receive(std::chrono::milliseconds(0))) o.Seen->push_back(std::move(*frame));
    if (monsters.size() <= known && received <= hunters.size()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return all;
}

// Waits for a frame unless it is among those already seen; every frame received meanwhile is
// added to `seen`.
void AwaitUnlessSeen(TWorldClient& player, std::vector<TFrame>& seen, uint16_t id, const char* step) {
  if (!OfID(seen, id).empty()) return;
  auto rest = player.AwaitAttraction(id, step);
  seen.insert(seen.end(), rest.begin(), rest.end());
}

// The one-team result, read with our client, names every member of the party.
void ExpectResultNaming(const std::vector<TFrame>& frames, const std::set<int32_t>& party) {
  std::vector<TFrame> results = OfID(frames, idTMsgGameEpisodeResultNtf);
  ASSERT_EQ(results.size(), 1u);
  std::set<int32_t> named;
  for (const TEpisodeResultLine& line : ReadEpisodeResultNtf(results[0])) named.insert(line.ID);
  EXPECT_EQ(named, party);
}

TEST_F(EpisodeWalkthrough, Episode61TheGymsBallsAreCaughtByAttacksAndThePartyComesBackWithTheResult) {
  constexpr int32_t kTeacher = 196, kBall = 247;
  MakeMonstersFrail(Server, {kBall});
  if (HasFatalFailure()) return;
  StartParty(61, 2);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(HasDialog(Entries[i], kTeacher, 1)) << Names[i];
    Players[i].Attraction.Send(TMsgGameNpcDialogSelectReq(1, 0));
  }
  // Along the west and north passages into the hall, where the balls come without end.
  const TMapPoint stand{58, 38};
  for (TMapPoint hop : std::vector<TMapPoint>{{21, 44}, {21, 37}, {21, 31}, {29, 31}, {37, 31}, {45, 31}, {52, 31}, stand})
    Players[0].Attraction.Send(TMsgGameSetPosReq(hop));
  std::vector<TFrame> seen[2];
  seen[0] = Hunt({{&Players[0], stand}}, {kBall}, 150, {{&Players[1], &seen[1]}})[0];
  if (HasFailure()) return;

  // Thirty frames after the last ball the teacher thanks them; the answer ends the episode.
  for (int i = 0; i < 2; ++i) {
    AwaitUnlessSeen(Players[i], seen[i], idTMsgGameNpcDialogExResponseNtf, "the thanks");
    ASSERT_TRUE(HasDialog(seen[i], kTeacher, 2)) << Names[i];
  }
  for (int i = 0; i < 2; ++i) Players[i].Attraction.Send(TMsgGameNpcDialogSelectReq(2, 0));
  for (int i = 0; i < 2; ++i) {
    AwaitUnlessSeen(Players[i], seen[i], idTMsgGameEpisodeResultNtf, "the result");
    EXPECT_TRUE(HasKind(seen[i], kCleared)) << Names[i];
    ExpectResultNaming(seen[i], {Players[0].CharaID(), Players[1].CharaID()});
  }
  for (int i = 0; i < 2; ++i) {
    TRoomClient player(Players[i]);
    player.ReturnToSchool();
    std::vector<int32_t> offered = player.EnterLobby(Gate);
    EXPECT_NE(std::find(offered.begin(), offered.end(), 61), offered.end()) << Names[i];
  }
  EXPECT_NE(ReserveRoomWhenFree(Players[0]), 0);
}

}  // namespace
