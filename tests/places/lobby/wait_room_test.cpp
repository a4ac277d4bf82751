// Lobbies and wait rooms in a small world built in code: settings and their bounds, the room
// limit, room numbers, owner hand-over, and that a room goes (with its episode instance) once
// nobody uses it, whichever way its last character leaves.
#include <gtest/gtest.h>

#include <stdexcept>

#include "places/episode/episode_instance.h"
#include "places/lobby/global_room_list.h"
#include "places/lobby/lobby.h"
#include "places/lobby/lobby_moves.h"
#include "places/lobby/lobby_places.h"
#include "places/lobby/wait_room.h"
#include "protocol/message_ids.h"
#include "world/world_fixture.h"

namespace {

// An episode that only keeps its characters: where they start does not matter here.
class TQuietInstance : public TEpisodeInstance {
 public:
  TQuietInstance(TWaitRoom& room, const TEpisodeEnv& env, int* alive)
      : TEpisodeInstance(&room, env, TEpisodeRoomInfo{}), FAlive(alive) {
    ++*FAlive;
  }
  ~TQuietInstance() override { --*FAlive; }
  TEpisodeStartPos GetEpisodeStartPos(TChara&) override { return {}; }

 private:
  int* FAlive;
};

class TWaitRoomTest : public TWorldFixture {
 protected:
  TWaitRoomTest() {
    Ep41 = {41, 1, 3, 1, 4, 1, 4};
    Ep69 = {69, 2, 5, 2, 8, 2, 2};
    EpisodeEnv.Now = [] { return 0u; };
    EpisodeEnv.Random = &Random;
    Rooms.HasField = [](int32_t id) { return id == TWaitRoom::kFieldID; };
    Rooms.MakeInstance = [this](TWaitRoom& room, int32_t) -> std::unique_ptr<TEpisodeInstance> {
      return std::make_unique<TQuietInstance>(room, EpisodeEnv, &AliveInstances);
    };
    DB->Env().Places = &Places;
    Lobby.EpisodeList().Add(41, 1, Ep41);
    Lobby.EpisodeList().Add(69, 1, Ep69);
    Town = &AddField(90, 64, 64);
  }

  // A character in the lobby, come from the town.
  TChara& InLobby(const std::string& name) {
    TChara& c = AddChara(name);
    Enter(c, *Town, 10, 10);
    EXPECT_TRUE(MoveToLobby(c, Lobby));
    return c;
  }
  // A room made by the owner with episode 41, the owner inside.
  TWaitRoom& MadeRoom(TChara& owner, int32_t teams = 1) {
    TWaitRoom& room = Lobby.RoomList().Create();
    owner.SetRoom(&room);
    room.SetOwnerChara(&owner);
    room.ChangeSettings("room", Lobby.EpisodeList().Find(41), "", teams);
    LobbyToRoom(owner);
    return room;
  }
  void Join(TChara& c, TWaitRoom& room) {
    c.SetRoom(&room);
    LobbyToRoom(c);
  }

  TEpisodeData Ep41, Ep69;
  TEpisodeEnv EpisodeEnv;
  TGlobalRoomList Rooms;
  TLobbyPlaces Places{Rooms};
  TLobby Lobby{1, Rooms};
  TField* Town = nullptr;
  int AliveInstances = 0;
};

TEST_F(TWaitRoomTest, SettingsKeepTheTeamCountInsideTheEpisodesBoundsAndCutLongTitles) {
  struct TCase {
    int32_t Episode;
    int32_t Teams;
    std::string Title;
    int32_t ExpectedTeams;
    std::string ExpectedTitle;
  } cases[] = {
      {41, 5, "five", 4, "five"},
      {41, 0, "zero", 1, "zero"},
      {41, 3, "three", 3, "three"},
      {69, 1, "duel", 2, "duel"},
      {0, 3, "none", 0, "none"},
      // 21 units are kept, the 22nd goes; a pair of units is not split.
      {41, 1, "あいうえおかきくけこさしすせそたちつてとな", 1, "あいうえおかきくけこさしすせそたちつてとな"},
      {41, 1, "あいうえおかきくけこさしすせそたちつてとなに", 1, "あいうえおかきくけこさしすせそたちつてとな"},
      {41, 1, "あいうえおかきくけこさしすせそたちつてと𠀋", 1, "あいうえおかきくけこさしすせそたちつてと"},
  };
  TWaitRoom& room = Lobby.RoomList().Create();
  for (const TCase& c : cases) {
    room.ChangeSettings(c.Title, Lobby.EpisodeList().Find(c.Episode), "pw", c.Teams);
    EXPECT_EQ(room.CurrentTeamCount(), c.ExpectedTeams) << c.Title;
    EXPECT_EQ(room.Title(), c.ExpectedTitle);
    EXPECT_EQ(room.Status(), c.Episode ? 1 : 2);
    EXPECT_EQ(room.CanPK(), c.Episode == 69);
  }
}

TEST_F(TWaitRoomTest, RoomsNeedTheirFieldRowAndCountAgainstTheServerWideLimit) {
  TLobby other{2, Rooms};
  Lobby.RoomList().Create();
  EXPECT_FALSE(Rooms.LimitReached());
  other.RoomList().Create();
  EXPECT_TRUE(Rooms.LimitReached());
  EXPECT_EQ(Rooms.Count(), 2u);

  Rooms.HasField = [](int32_t) { return false; };
  try {
    Lobby.RoomList().Create();
    FAIL() << "a room without its field row";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "待機室のデータが存在しません");
  }
  EXPECT_EQ(Lobby.RoomList().Count(), 1u);
}

// The client knows a room by a Word: a server that has made 65 535 rooms must not number the next
// 0 (no room) or give it the number of a room still open.
TEST_F(TWaitRoomTest, RoomNumbersGoRoundWithinAWordPassingOverTheOpenRooms) {
  TLobby other{2, Rooms};
  TWaitRoom& open = Lobby.RoomList().Create();
  TWaitRoom& second = other.RoomList().Create();
  EXPECT_EQ(open.ID(), 1);
  EXPECT_EQ(second.ID(), 2);
  for (int32_t id = 3; id <= 65535; ++id) {
    TWaitRoom& room = Lobby.RoomList().Create();
    ASSERT_EQ(room.ID(), id);
    Lobby.RoomList().Free(room);
  }
  other.RoomList().Free(second);
  EXPECT_EQ(Lobby.RoomList().Create().ID(), 2);
  EXPECT_EQ(other.RoomList().Create().ID(), 3);
  EXPECT_EQ(Lobby.RoomList().GetRoomByID(1), &open);
}

TEST_F(TWaitRoomTest, TheOwnersDepartureHandsTheRoomToTheFirstMemberAndTheLastOneFreesIt) {
  TChara& a = InLobby("Aki");
  TChara& b = InLobby("Ben");
  TWaitRoom& room = MadeRoom(a);
  Join(b, room);
  ConnectionOf(b).Clear();

  RoomToLobby(a);
  EXPECT_EQ(a.FieldState(), TFieldState::fsLobby);
  EXPECT_EQ(a.Room(), nullptr);
  EXPECT_EQ(room.OwnerChara(), &b);
  auto toB = ConnectionOf(b).IDsWithFirst();
  EXPECT_NE(std::find(toB.begin(), toB.end(), std::pair<uint16_t, int32_t>{idTMsgWaitRoomSelectBossNtf, b.ID}),
            toB.end());

  RoomToLobby(b);
  EXPECT_EQ(Rooms.Count(), 0u);
  EXPECT_EQ(Lobby.RoomList().Count(), 0u);
  EXPECT_EQ(b.Room(), nullptr);
}

TEST_F(TWaitRoomTest, AReservationLeftBehindByALogoutOrAWayBackToTheFieldFreesTheRoom) {
  for (bool logout : {true, false}) {
    TChara& a = InLobby(logout ? "Aki" : "Ann");
    TWaitRoom& room = Lobby.RoomList().Create();
    a.SetRoom(&room);
    room.SetOwnerChara(&a);
    room.AddReserve(a);
    if (logout)
      a.SetCharaLogin(false);
    else
      ReturnToField(a);
    EXPECT_EQ(Rooms.Count(), 0u) << logout;
    EXPECT_EQ(a.Room(), nullptr);
    EXPECT_EQ(a.Lobby(), nullptr);
  }
}

TEST_F(TWaitRoomTest, AStartedRoomCountsItsPlayersAndGoesWithItsInstanceWhenTheLastLeaves) {
  TChara& a = InLobby("Aki");
  TChara& b = InLobby("Ben");
  TWaitRoom& room = MadeRoom(a);
  Join(b, room);
  room.SetIsWaiting(false);
  ASSERT_NE(room.MakeEpisodeInstance(), nullptr);
  MoveToEpisode(a);
  MoveToEpisode(b);
  // Both wait in the arriving list until they log in to the attraction service.
  EXPECT_EQ(a.FieldState(), TFieldState::fsNone);
  EXPECT_EQ(room.Instance()->TempCharaList().size(), 2u);
  EXPECT_TRUE(room.CharaList().Empty());
  a.SetFieldState(TFieldState::fsEpisode);
  b.SetFieldState(TFieldState::fsEpisode);
  EXPECT_EQ(room.CurrentUser(), 2);
  EXPECT_EQ(Rooms.Count(), 1u);

  a.SetCharaLogin(false);
  Rooms.UpdateInstances();
  EXPECT_EQ(room.CurrentUser(), 1);
  EXPECT_EQ(AliveInstances, 1);

  b.SetFieldState(TFieldState::fsNormal);
  EXPECT_EQ(b.Field, Town);
  // Freed by the next frame: the instance may be the one that sent its last player home.
  Rooms.UpdateInstances();
  EXPECT_EQ(Rooms.Count(), 0u);
  EXPECT_EQ(AliveInstances, 0);
}

TEST_F(TWaitRoomTest, PageUpdatesReachOnlyTheViewersOfThatPage) {
  TChara& a = InLobby("Aki");
  TChara& b = InLobby("Ben");
  b.SetLobbyPage(2);
  ConnectionOf(a).Clear();
  ConnectionOf(b).Clear();
  SendPageInfo(Lobby, kFirstLobbyPage);
  EXPECT_EQ(ConnectionOf(a).IDs(), std::vector<uint16_t>{idTMsgLobbyPageInfoNtf});
  EXPECT_TRUE(ConnectionOf(b).IDs().empty());
}

}  // namespace
