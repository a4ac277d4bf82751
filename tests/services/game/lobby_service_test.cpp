// The lobby and wait-room requests of the school service on the sample world: the town's gate
// opens its lobby, rooms are made, joined, set up and started, and every request is checked
// against where its sender really is.
#include <gtest/gtest.h>

#include <cstring>

#include "places/episode/episode_instance.h"
#include "places/game_world.h"
#include "places/lobby/wait_room.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "services/game/item_players.h"
#include "support/expected_bytes.h"
#include "support/in_process_places.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/field/field_object.h"

namespace {

using namespace client;

constexpr int32_t kEpisode = 41;
constexpr uint16_t kLobbyID = 1;

class LobbyService : public ItemPlayers {
 protected:
  int32_t GateID() { return GateOffering(World(), kEpisode); }
  std::unique_ptr<TInProcessPlayer> InLobby(const std::string& name) {
    auto player = InTown(name);
    EnterLobby(*player, GateID());
    return player;
  }
  // Makes a room of episode 41 and enters it, field loaded.
  uint16_t MakeRoom(TInProcessPlayer& p, const std::string& password = "", uint8_t teams = 1) {
    return client::MakeRoom(p, "room of " + std::to_string(p.CharaID()), kEpisode, teams, password);
  }
  TWaitRoom* RoomOf(const TInProcessPlayer& p) {
    auto held = Held();
    return CharaOf(p).Room();
  }
  size_t RoomCount() {
    auto held = Held();
    return World().World().Rooms().Count();
  }
};

// Using the gate from the town opens the lobby. A second use from inside the lobby is ignored.
// Leaving the lobby reloads a field and returns the character to fsNormal.
TEST_F(LobbyService, TheGateOpensItsLobbyWithTheEpisodesTheServerRuns) {
  // Aki starts in the town, not through InLobby, so the gate request here is the one that opens
  // the lobby.
  auto a = InTown("Aki");
  a->School->Send(TMsgObjectUseReq(GateID()));
  auto frames = Sync(*a);
  auto enter = OfID(frames, idTMsgLobbyEnterNtf);
  ASSERT_EQ(enter.size(), 1u);
  // The lobby notice lists exactly the one episode the fixture uses, nothing more.
  EXPECT_EQ(ReadLobbyEpisodes(enter[0]), std::vector<int32_t>{kEpisode});
  // Word 1, the episode's entry, Word 100, the first episode.
  EXPECT_EQ(enter[0].Body.size(), 2u + 16 + 2 + 4);
  // Only the presence of each ID is checked, not their order. The failing ID is streamed into the
  // message so a missing notice is named.
  auto ids = IDs(frames);
  std::vector<uint16_t> expected = {idTMsgLobbyEnterNtf, idTMsgLobbyEnterPcNtf, idTMsgLobbyAvailableEpisodeInfoNtf,
                                    idTMsgLobbyPageInfoNtf, idTMsgLobbyEpisodePageStatusNtf, idTMsgObjectUseAns};
  for (uint16_t id : expected) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  auto used = OfID(frames, idTMsgObjectUseAns);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(BodyReader(used[0]).ReadInt32(), 0);  // EC 0
  EXPECT_EQ(CharaOf(*a).FieldState(), TFieldState::fsLobby);

  // Using the gate again from the lobby changes nothing.
  a->School->Send(TMsgObjectUseReq(GateID()));
  // The repeated gate use sends no second enter notice; the character stays in the lobby.
  EXPECT_TRUE(OfID(Sync(*a), idTMsgLobbyEnterNtf).empty());

  a->School->Send(TMsgLobbyLeaveReq());
  // Sync collects everything the leave request caused: the leave notice and the start of a field
  // load.
  frames = Sync(*a);
  EXPECT_EQ(OfID(frames, idTMsgLobbyLeaveNtf).size(), 1u);
  EXPECT_EQ(OfID(frames, idTMsgGameFieldLoadingStartNtf).size(), 1u);
  EXPECT_EQ(CharaOf(*a).FieldState(), TFieldState::fsNormal);
}

// Aki and Ben each reserve, which already makes two rooms on the world. Cho's would be the third
// and is refused until Ben cancels.
TEST_F(LobbyService, AReservationAnswersItsRoomAndAThirdRoomOnTheServerIsRefused) {
  auto a = InLobby("Aki");
  auto b = InLobby("Ben");
  auto c = InLobby("Cho");

  a->School->Send(TMsgLobbyReserveMakeRoomReq());
  auto answer = a->School->ReceiveUntil(idTMsgLobbyReserveMakeRoomAns);
  ASSERT_TRUE(answer);
  // The room ID comes from the answer and is laid into the expected bytes low byte first. For
  // example, room 0x0102 gives the bytes 2, 1. Before it sits the 32-bit value 1, and after it the
  // lobby ID, then 0, 1 and three 0xCC bytes.
  uint16_t room = ReadReserveMakeRoomAns(*answer).RoomID;
  std::vector<uint8_t> success = {1, 0, 0, 0, uint8_t(room), uint8_t(room >> 8), kLobbyID, 0, 1, 0xCC, 0xCC, 0xCC};
  EXPECT_EQ(answer->Body, success);
  // One room per character.
  EXPECT_EQ(ReserveRoom(*a), 0);

  // Ben's reservation is the second room on the server and is accepted.
  EXPECT_NE(ReserveRoom(*b), 0);
  c->School->Send(TMsgLobbyReserveMakeRoomReq());
  auto frames = Sync(*c);
  auto errors = OfID(frames, idTMsgErrMsgNtf);
  // The refusal arrives as an error notice with the text shown, alongside the answer.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(ReadErrMsg(errors[0]).Text, "ルーム作成数の上限に達しています.");
  auto refused = OfID(frames, idTMsgLobbyReserveMakeRoomAns);
  ASSERT_EQ(refused.size(), 1u);
  // The failed answer has the same 12-byte length as the successful one: nine zero bytes where the
  // result, room and lobby were, then the same three 0xCC bytes.
  EXPECT_EQ(refused[0].Body, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCC, 0xCC, 0xCC}));
  // Two reservations count as two rooms, and the refused request added none.
  EXPECT_EQ(RoomCount(), 2u);

  // Cancelling frees the place for another.
  b->School->Send(TMsgLobbyCancelMakeRoomReq());
  // Sync makes sure the cancel was handled before the rooms are counted again.
  Sync(*b);
  EXPECT_EQ(RoomCount(), 1u);
  // With Ben's reservation gone, only one room remains, so Cho's request is now the second and
  // succeeds.
  EXPECT_NE(ReserveRoom(*c), 0);
}

// Episode 44 is not among those the lobby lists. The make-room answer carries result 0 with error
// 4019, and the character stays in the lobby.
TEST_F(LobbyService, SettingsForAnEpisodeTheLobbyDoesNotOfferAreRefused) {
  auto a = InLobby("Aki");
  // The reservation's own result is not checked here; only the make-room answer is.
  ReserveRoom(*a);
  a->School->Send(TMsgLobbyMakeRoomReq("room", 44, 1, ""));
  auto frames = Sync(*a);
  auto errors = OfID(frames, idTMsgErrMsgNtf);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(ReadErrMsg(errors[0]).FormatNum, 4019);
  auto made = OfID(frames, idTMsgLobbyMakeRoomAns);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(ReadLeadingRC(made[0]), 0);
  EXPECT_EQ(CharaOf(*a).FieldState(), TFieldState::fsLobby);
}

// Ben reserves a place in Aki's room, which has the password "secret". A wrong password is refused
// but keeps the reservation, and the right one then enters without reserving again.
TEST_F(LobbyService, JoiningTakesTheRoomsPasswordAndKeepsTheReservationOnAWrongOne) {
  auto a = InLobby("Aki");
  auto b = InLobby("Ben");
  uint16_t room = MakeRoom(*a, "secret");

  // A place reservation is answered with the room's info notice and a reservation answer that
  // names the room, the lobby and the reserving character.
  b->School->Send(TMsgLobbyReserveJoinRoomReq(room));
  auto frames = Sync(*b);
  ASSERT_EQ(OfID(frames, idTMsgLobbyRoomInfoNtf).size(), 1u);
  auto reserved = OfID(frames, idTMsgLobbyReserveJoinRoomAns);
  ASSERT_EQ(reserved.size(), 1u);
  auto view = ReadReserveJoinRoomAns(reserved[0]);
  EXPECT_EQ(view.RC, 1);
  EXPECT_EQ(view.RoomID, room);
  EXPECT_EQ(view.LobbyID, kLobbyID);
  EXPECT_EQ(view.Status, 1);
  EXPECT_EQ(view.CharaID, b->CharaID());
  EXPECT_EQ(view.Name, "Ben");
  // The answer is 54 bytes long, the same length the full-room test sees filled with zeros.
  EXPECT_EQ(reserved[0].Body.size(), 10u + 44);

  // An empty password against "secret" is answered with error 4030 and result 0.
  b->School->Send(TMsgLobbyJoinRoomReq(""));
  frames = Sync(*b);
  auto errors = OfID(frames, idTMsgErrMsgNtf);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(ReadErrMsg(errors[0]).FormatNum, 4030);
  ASSERT_EQ(OfID(frames, idTMsgLobbyJoinRoomAns).size(), 1u);
  EXPECT_EQ(ReadLeadingRC(OfID(frames, idTMsgLobbyJoinRoomAns)[0]), 0);
  // The reservation survives the wrong password, so the retry below needs no new reservation.
  EXPECT_TRUE(RoomOf(*b)->IsReserved(CharaOf(*b)));

  b->School->Send(TMsgLobbyJoinRoomReq("secret"));
  // Joining moves Ben through a field load. The frames of the load and of the sync after it are
  // joined so the whole room sequence is searched as one list.
  b->AwaitFieldLoading();
  frames = b->LoadField();
  auto more = Sync(*b);
  frames.insert(frames.end(), more.begin(), more.end());
  EXPECT_EQ(CharaOf(*b).FieldState(), TFieldState::fsRoom);
  // The room's sequence: both members shown, the boss is the owner, the settings last but one.
  auto members = OfID(frames, idTMsgWaitRoomEnterPcNtf);
  ASSERT_EQ(members.size(), 2u);
  auto boss = OfID(frames, idTMsgWaitRoomSelectBossNtf);
  ASSERT_EQ(boss.size(), 1u);
  // The boss is Aki, the room's maker, even though Ben is the one who just arrived.
  EXPECT_EQ(BodyReader(boss[0]).ReadInt32(), a->CharaID());
  auto info = OfID(frames, idTMsgWaitRoomInfoNtf);
  ASSERT_EQ(info.size(), 1u);
  auto settings = ReadWaitRoomInfo(info[0]);
  EXPECT_EQ(settings.EpisodeID, kEpisode);
  EXPECT_EQ(settings.Password, "secret");
  // A room of this episode holds 4 users, which is what the full-room test fills.
  EXPECT_EQ(settings.MaxUserCount, 4);
  EXPECT_EQ(info[0].Body.size(), 2u + 2 + 42 + 2 + 4 + 6 + 18);
  // The owner sees the new member arrive.
  auto toA = Sync(*a);
  ASSERT_EQ(OfID(toA, idTMsgWaitRoomEnterPcNtf).size(), 1u);
  EXPECT_EQ(ReadPCInfo(OfID(toA, idTMsgWaitRoomEnterPcNtf)[0]).ID, b->CharaID());
}

// Aki owns the room, Ben and Cho join it, and Dai's reservation takes the last of four places.
// Eri's reservation is then refused.
TEST_F(LobbyService, AFullRoomRefusesFurtherReservationsWithTheFailureForm) {
  auto a = InLobby("Aki");
  uint16_t room = MakeRoom(*a);
  auto b = InLobby("Ben");
  auto c = InLobby("Cho");
  auto d = InLobby("Dai");
  auto e = InLobby("Eri");
  JoinRoom(*b, room);
  JoinRoom(*c, room);
  EXPECT_EQ(ReservePlace(*d, room), 1);  // three members and one reservation: four places of four

  e->School->Send(TMsgLobbyReserveJoinRoomReq(room));
  auto answer = e->School->ReceiveUntil(idTMsgLobbyReserveJoinRoomAns);
  ASSERT_TRUE(answer);
  // The failure form is 54 zero bytes, the length of a successful reservation answer.
  EXPECT_EQ(answer->Body, std::vector<uint8_t>(54, 0));
  // The refused reservation leaves Eri attached to no room.
  EXPECT_EQ(RoomOf(*e), nullptr);
  // A room that does not exist is not answered.
  e->School->Send(TMsgLobbyReserveJoinRoomReq(uint16_t(room + 100)));
  EXPECT_TRUE(OfID(Sync(*e), idTMsgLobbyReserveJoinRoomAns).empty());
}

// Ben, a member but not the owner, cannot edit or start the room. A team beyond the episode's one
// team is refused. The owner's edit is accepted, but the team count stays at 1.
TEST_F(LobbyService, OnlyTheOwnerEditsOrStartsAndTeamsStayInsideTheRoomsCount) {
  auto a = InLobby("Aki");
  auto b = InLobby("Ben");
  uint16_t room = MakeRoom(*a);
  JoinRoom(*b, room);

  b->School->Send(TMsgWaitRoomEditReq(kEpisode, "mine now", 1, ""));
  auto edit = b->School->ReceiveUntil(idTMsgWaitRoomEditAns);
  ASSERT_TRUE(edit);
  EXPECT_EQ(ReadLeadingRC(*edit), 0);
  // The title still has the form MakeRoom gave it, so Ben's edit changed nothing.
  EXPECT_EQ(RoomOf(*a)->Title(), "room of " + std::to_string(a->CharaID()));

  b->School->Send(TMsgWaitRoomStartReq());
  Sync(*b);
  // The room is still waiting, so Ben's start request did not start it.
  EXPECT_TRUE(RoomOf(*a)->IsWaiting());

  // Episode 41 has one team: team 2 is refused and the member is shown in its team again.
  Sync(*a);
  b->School->Send(TMsgWaitRoomSelectTeamReq(2));
  auto frames = Sync(*b);
  auto team = OfID(frames, idTMsgWaitRoomSelectTeamNtf);
  ASSERT_EQ(team.size(), 1u);
  // The notice gives Ben team 1, the team Ben is already in, not the 2 that was asked for.
  EXPECT_EQ(ReadMemberByte(team[0]), (std::pair<int32_t, uint8_t>{b->CharaID(), 1}));
  // The refused choice is reported only to the one who asked; Aki hears nothing.
  EXPECT_TRUE(OfID(Sync(*a), idTMsgWaitRoomSelectTeamNtf).empty());

  // Aki asks for 9 teams and the password "pw". The edit is accepted with result 1, but the info
  // then shown to Ben still counts 1 team.
  a->School->Send(TMsgWaitRoomEditReq(kEpisode, "renamed", 9, "pw"));
  edit = a->School->ReceiveUntil(idTMsgWaitRoomEditAns);
  ASSERT_TRUE(edit);
  EXPECT_EQ(ReadLeadingRC(*edit), 1);
  auto shown = b->School->ReceiveUntil(idTMsgWaitRoomInfoNtf);
  ASSERT_TRUE(shown);
  EXPECT_EQ(ReadWaitRoomInfo(*shown).Title, "renamed");
  EXPECT_EQ(ReadWaitRoomInfo(*shown).CurrentTeamCount, 1);
}

// Aki owns the room and Ben marks himself ready. Aki's start then sends both members on to the
// attraction service, each placed in the episode instance.
TEST_F(LobbyService, TheStartSendsEveryMemberToTheAttractionServiceInItsEpisodeTeam) {
  auto a = InLobby("Aki");
  auto b = InLobby("Ben");
  uint16_t room = MakeRoom(*a);
  JoinRoom(*b, room);
  // Aki's frames are drained first so ReceiveUntil below finds the status notice caused by Ben's
  // ready request.
  Sync(*a);
  b->School->Send(TMsgWaitRoomReadyReq(true));
  auto ready = a->School->ReceiveUntil(idTMsgWaitRoomPcStatusNtf);
  ASSERT_TRUE(ready);
  EXPECT_EQ(ReadMemberByte(*ready), (std::pair<int32_t, uint8_t>{b->CharaID(), 2}));

  a->School->Send(TMsgWaitRoomStartReq());
  for (TInProcessPlayer* p : {a.get(), b.get()}) {
    auto frames = Sync(*p);
    auto ids = IDs(frames);
    // find returns end() for an ID that never came, so at gives ids.size(). The ASSERT below
    // therefore fails when the goto notice is missing.
    auto at = [&](uint16_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    ASSERT_LT(at(idTMsgGotoSvrNtf), ptrdiff_t(ids.size()));
    // For each member the order is fixed: lobby leave, then the leave notice, then the goto
    // notice.
    EXPECT_LT(at(idTMsgLobbyLeaveNtf), at(idTMsgLeaveScsNtf));
    EXPECT_LT(at(idTMsgLeaveScsNtf), at(idTMsgGotoSvrNtf));
    auto go = ReadGotoSvrNtf(OfID(frames, idTMsgGotoSvrNtf)[0]);
    EXPECT_EQ(go.Port, World().Port("Attraction"));
    EXPECT_EQ(go.Address, 0x0100007Fu);  // the loopback client is sent to the loopback address
    // The character and its room are read under Held for the rest of this loop pass.
    auto held = Held();
    TChara& c = CharaOf(*p);
    EXPECT_EQ(c.FieldState(), TFieldState::fsNone);
    EXPECT_EQ(c.TeamID, 0);  // team 1 in the room is team 0 in the episode
    ASSERT_NE(c.Room(), nullptr);
    ASSERT_NE(c.Room()->Instance(), nullptr);
    EXPECT_TRUE(c.Room()->Instance()->Contains(c));
  }
  auto held = Held();
  TWaitRoom* started = CharaOf(*a).Room();
  // After the start the room is no longer waiting. Its member list is empty, while each member's
  // Room() still points to it and its instance holds them.
  EXPECT_FALSE(started->IsWaiting());
  EXPECT_TRUE(started->CharaList().Empty());
  EXPECT_EQ(started->CurrentUser(), 0);  // nobody has entered the episode yet
}

// Closing the school connection of the only reserver, or of the only member of a made room,
// removes that room from the world.
TEST_F(LobbyService, ALoggedOutReservationAndALoggedOutLastMemberLeaveNoRoomBehind) {
  auto a = InLobby("Aki");
  EXPECT_NE(ReserveRoom(*a), 0);
  a->School->Close();
  // The count is read straight after Close, with no RunFrame, unlike the lost-party test.
  EXPECT_EQ(RoomCount(), 0u);

  auto b = InLobby("Ben");
  MakeRoom(*b);
  EXPECT_EQ(RoomCount(), 1u);
  b->School->Close();
  EXPECT_EQ(RoomCount(), 0u);
}

// Aki starts the room alone and receives the goto notice. Aki then closes the school connection
// instead of reaching the attraction service.
TEST_F(LobbyService, APartyLostBetweenTheStartAndTheAttractionServiceLeavesNoRoomBehind) {
  auto a = InLobby("Aki");
  MakeRoom(*a);
  a->School->Send(TMsgWaitRoomStartReq());
  ASSERT_TRUE(a->School->ReceiveUntil(idTMsgGotoSvrNtf));
  // The client never arrives: its school connection ends, which logs the character out.
  a->School->Close();
  // One world frame is run after Close here before the rooms are counted.
  World().RunFrame();
  EXPECT_EQ(RoomCount(), 0u);
  {
    auto held = Held();
    EXPECT_EQ(CharaOf(*a).Room(), nullptr);  // not left naming the freed room
  }
  // Back in the world, it may make a room again.
  a->EnterAndLoad();
  EnterLobby(*a, GateID());
  EXPECT_NE(ReserveRoom(*a), 0);
}

// Equip and strip changes by a room member reach every room member as item-change notices. Players
// in the lobby and in the town get none.
TEST_F(LobbyService, EquipAndStripInARoomShowEveryMemberTheWeaponHeld) {
  auto lobby = InLobby("Cho");
  auto town = InTown("Dan");
  auto a = InLobby("Aki");
  auto b = InLobby("Ben");
  JoinRoom(*b, MakeRoom(*a));
  int64_t sword, jersey, townSword;
  {
    auto held = Held();
    TChara& c = CharaOf(*a);
    // Add returns an index into the list; the item's ID is read from the entry at that index.
    sword = c.BeItemList[c.BeItemList.Add(110001)].ID;           // weapon type 1
    jersey = c.StarBeItemList[c.StarBeItemList.Add(3001, 1)].ID;  // star clothes, no weapon
    TChara& t = CharaOf(*town);
    townSword = t.BeItemList[t.BeItemList.Add(110001)].ID;
  }
  // Every player's pending frames are drained so only the frames caused by the requests below are
  // checked.
  for (auto* p : {a.get(), b.get(), lobby.get(), town.get()}) Sync(*p);

  a->School->Send(TMsgGameEquipBeItemReq(sword));
  a->School->Send(TStarItemRequest(idTMsgGameEquipByulBeItemReq, jersey));
  a->School->Send(TStarItemRequest(idTMsgGameStripByulBeItemReq, jersey));
  a->School->Send(TMsgGameStripBeItemReq(sword));
  // The town player's equip is sent too, to show that a change outside a room makes no room
  // notice.
  town->School->Send(TMsgGameEquipBeItemReq(townSword));
  auto weaponNotices = [](const std::vector<TFrame>& frames) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const TFrame& f : OfID(frames, idTMsgWaitRoomItemChangeNtf)) bodies.push_back(f.Body);
    return bodies;
  };
  auto notice = [&](uint8_t weaponType) {
    // Each notice is Aki's ID as a 32-bit value, then the weapon-type byte, then three 0xCC bytes.
    return TExpectedBytes().I32(a->CharaID()).U8(weaponType).Fill(0xCC, 3).Bytes();
  };
  // The sword makes type 1. Putting on and taking off the star clothes keeps type 1, since the
  // sword is still held. Stripping the sword gives 0.
  std::vector<std::vector<uint8_t>> expected = {notice(1), notice(1), notice(1), notice(0)};
  EXPECT_EQ(weaponNotices(Sync(*a)), expected);
  auto seen = Sync(*b);
  EXPECT_EQ(weaponNotices(seen), expected);
  // Each notice follows the change it reports.
  const std::vector<uint16_t> changes = {idTMsgGameEquipBeItemAns,    idTMsgWaitRoomItemChangeNtf,
                                         idTMsgGameEquipByulBeItemAns, idTMsgWaitRoomItemChangeNtf,
                                         idTMsgGameStripByulBeItemAns, idTMsgWaitRoomItemChangeNtf,
                                         idTMsgGameStripBeItemAns,    idTMsgWaitRoomItemChangeNtf};
  // Ben's frames are filtered to the answers and notices of these changes. Each answer must come
  // right before the notice that reports it.
  std::vector<uint16_t> ids;
  for (uint16_t id : IDs(seen))
    if (std::find(changes.begin(), changes.end(), id) != changes.end()) ids.push_back(id);
  EXPECT_EQ(ids, changes);
  EXPECT_TRUE(weaponNotices(Sync(*lobby)).empty());
  // The town player's own sword equip produces no room notice either.
  EXPECT_TRUE(weaponNotices(Sync(*town)).empty());
}

// The chat lines each player heard.
std::vector<std::string> Heard(const std::vector<TFrame>& frames) {
  // Chat notices are collected in arrival order; all other frames are skipped.
  std::vector<std::string> texts;
  for (const TFrame& f : frames)
    if (f.ID == idTMsgGameChatNtf) texts.push_back(ReadChatNtf(f).Text);
  return texts;
}

// Aki and Ben share a room while Cho and Dan stand in the lobby and Eri in the town. Each chat
// line reaches only the others in the speaker's place.
TEST_F(LobbyService, ChatInTheLobbyAndInARoomReachesOnlyThatPlacesMembers) {
  auto owner = InLobby("Aki");
  uint16_t room = MakeRoom(*owner);
  auto member = InLobby("Ben");
  JoinRoom(*member, room);
  auto lobby1 = InLobby("Cho");
  auto lobby2 = InLobby("Dan");
  auto town = InTown("Eri");
  for (auto* p : {owner.get(), member.get(), lobby1.get(), lobby2.get(), town.get()}) Sync(*p);

  owner->School->Send(TMsgGameChatReq("in the room"));
  lobby1->School->Send(TMsgGameChatReq("in the lobby"));
  // The speakers' own frames are drained; only the listeners' frames are checked.
  Sync(*owner);
  Sync(*lobby1);
  EXPECT_EQ(Heard(Sync(*member)), std::vector<std::string>{"in the room"});
  EXPECT_EQ(Heard(Sync(*lobby2)), std::vector<std::string>{"in the lobby"});
  EXPECT_TRUE(Heard(Sync(*town)).empty());
}

// Room and lobby requests from players in the town or the lobby, outside any room, are ignored
// without closing the connection. Aki's room stays as it was.
TEST_F(LobbyService, RoomRequestsFromOutsideARoomChangeNothing) {
  auto a = InLobby("Aki");
  uint16_t room = MakeRoom(*a);
  auto t = InTown("Tom");
  auto l = InLobby("Lea");
  for (TInProcessPlayer* p : {t.get(), l.get()}) {
    p->School->Send(TMsgWaitRoomEditReq(kEpisode, "taken", 1, ""));
    p->School->Send(TMsgWaitRoomStartReq());
    p->School->Send(TMsgWaitRoomSelectTeamReq(1));
    p->School->Send(TMsgWaitRoomReadyReq(true));
    p->School->Send(TMsgLobbyJoinRoomReq(""));
    p->School->Send(TMsgLobbyMakeRoomReq("x", kEpisode, 1, ""));
    p->School->Send(TMsgLobbyCancelMakeRoomReq());
    p->School->Send(TMsgLobbyCancelJoinRoomReq());
    Sync(*p);
    // Each ignored request leaves the sender's school connection open.
    EXPECT_TRUE(p->School->IsOpen());
  }
  // A player in the town cannot reserve a room either.
  t->School->Send(TMsgLobbyReserveJoinRoomReq(room));
  t->School->Send(TMsgLobbyReserveMakeRoomReq());
  Sync(*t);
  auto held = Held();
  TWaitRoom* r = CharaOf(*a).Room();
  EXPECT_EQ(r->Title(), "room of " + std::to_string(a->CharaID()));
  EXPECT_TRUE(r->IsWaiting());
  // Only Aki holds a place: nobody joined, reserved or made a second room.
  EXPECT_EQ(r->TakenPlaces(), 1);
  EXPECT_EQ(World().World().Rooms().Count(), 1u);
}

}  // namespace
