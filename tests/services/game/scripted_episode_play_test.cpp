// Episodes 44, 61, 69 and 80 played through by our client on the in-process world: from the
// town's notice board (the episode gate offering them) through a wait room and the start into
// the attraction service, where the party talks, answers, walks, pushes, carries and fights with
// the client's own requests, to the result and the way back to the school service. The many
// kills each episode asks for are dealt in the world, as an attack's death and removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "places/episode/episode_instance.h"
#include "places/episode/episode_object_actions.h"
#include "places/game_world.h"
#include "protocol/message_ids.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"
#include "services/game/item_players.h"
#include "support/frame_lists.h"
#include "support/in_process_places.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/field/field_object.h"
#include "world/monster/monster.h"

namespace {

using namespace client;

using TParty = std::vector<std::unique_ptr<TInProcessPlayer>>;

class ScriptedEpisodePlay : public ItemPlayers {
 protected:
  // Players in town go through the gate; the first makes a room of the episode, the others join
  // it (those named in `secondTeam` on the room's second team) and get ready; the start sends
  // them all to the attraction service, where they enter and load the episode's field.
  TParty Party(const std::vector<std::string>& names, int32_t episodeID, uint8_t teams,
               const std::vector<size_t>& secondTeam = {}) {
    TParty party;
    std::vector<TInProcessPlayer*> players;
    int32_t gate = GateOffering(World(), episodeID);
    for (const std::string& name : names) {
      players.push_back(party.emplace_back(InTown(name)).get());
      EnterLobby(*players.back(), gate);
    }
    TInProcessPlayer& owner = *party[0];
    uint16_t room = MakeRoom(owner, "scripted", episodeID, teams);
    for (size_t i = 1; i < party.size(); ++i) {
      TInProcessPlayer& p = *party[i];
      JoinRoom(p, room);
      if (std::find(secondTeam.begin(), secondTeam.end(), i) != secondTeam.end())
        p.School->Send(TMsgWaitRoomSelectTeamReq(2));
      p.School->Send(TMsgWaitRoomReadyReq(true));
      Sync(p);
    }
    Sync(owner);
    StartRoom(owner, players);
    return party;
  }

  TEpisodeInstance& Instance(const TInProcessPlayer& p) {
    auto held = Held();
    TEpisodeInstance* instance = CharaOf(p).EpisodeInstance;
    if (!instance) throw std::runtime_error("not in an episode");
    return *instance;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) World().RunFrame();
  }

  static std::vector<TFrame> Drain(TInProcessPlayer& p) { return p.Attraction->ReceiveAll(); }

  // The dialogs (NPC, dialog) among the frames.
  static std::vector<std::pair<int32_t, int32_t>> Dialogs(const std::vector<TFrame>& frames) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const TFrame& f : OfID(frames, idTMsgGameNpcDialogExResponseNtf)) {
      TNpcDialogView view = ReadNpcDialog(f);
      EXPECT_FALSE(view.Text.empty());
      EXPECT_EQ(view.Selections.size(), 1u);
      out.push_back({view.NpcID, view.DialogID});
    }
    return out;
  }
  static bool Has(const std::vector<std::pair<int32_t, int32_t>>& dialogs, int32_t npc, int32_t dialog) {
    return std::find(dialogs.begin(), dialogs.end(), std::pair{npc, dialog}) != dialogs.end();
  }
  static std::vector<int32_t> TriggerKinds(const std::vector<TFrame>& frames) {
    std::vector<int32_t> kinds;
    for (const TFrame& f : OfID(frames, idTMsgGameTriggerActionNtf)) kinds.push_back(ReadTriggerActionKind(f));
    return kinds;
  }
  static bool HasKind(const std::vector<TFrame>& frames, int32_t kind) {
    auto kinds = TriggerKinds(frames);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }

  // Walks through cells at most eight apart, each reported with the client's position request.
  void Walk(TInProcessPlayer& p, const std::vector<TMapPoint>& cells) {
    for (TMapPoint cell : cells) {
      p.Attraction->Send(TMsgGameSetPosReq(cell));
      auto held = Held();
      ASSERT_EQ(CharaOf(p).Point(), cell);
    }
  }

  // Kills monsters of the episode's field as an attack does, a frame between rounds, until
  // `kills` have died; keeps the killer standing.
  void Kill(TInProcessPlayer& killer, int32_t fieldID, int kills) {
    for (int frame = 0; kills > 0 && frame < 20000; ++frame) {
      {
        auto held = Held();
        TChara& chara = CharaOf(killer);
        TField* field = chara.EpisodeInstance->FindField(fieldID);
        ASSERT_NE(field, nullptr);
        std::vector<TMonster*> monsters;
        for (auto& [id, m] : field->MonsterList()) monsters.push_back(m.get());
        for (TMonster* m : monsters) {
          if (kills == 0) break;
          m->Damage(&chara, m->CurrentHp());
          field->Remove(*m);
          --kills;
        }
        chara.SetCurrentHP(chara.MaxHP());
      }
      if (kills > 0) Frames(1);
    }
    ASSERT_EQ(kills, 0);
  }

  uint32_t NowMs = 1000;

  // Back to the school service: the town again, no episode left behind.
  void BackToSchool(TInProcessPlayer& p) {
    TGotoSvr back = p.LeaveAttraction();
    EXPECT_EQ(back.Port, World().Port("School"));
    p.EnterSchool();
    p.Attraction->Close();
    auto held = Held();
    TChara& chara = CharaOf(p);
    EXPECT_EQ(chara.FieldState(), TFieldState::fsNormal);
    EXPECT_EQ(chara.EpisodeInstance, nullptr);
  }

  // The one-team result names every member.
  void ExpectResultFor(const TParty& party, const std::vector<TFrame>& frames) {
    auto results = OfID(frames, idTMsgGameEpisodeResultNtf);
    ASSERT_EQ(results.size(), 1u);
    std::vector<TEpisodeResultLine> lines = ReadEpisodeResultNtf(results[0]);
    ASSERT_EQ(lines.size(), party.size());
    for (const auto& p : party)
      EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.ID == p->CharaID(); }),
                lines.end());
  }
};

TEST_F(ScriptedEpisodePlay, Episode44FromTheErrandUpTheStairsToThePresidentsThanks) {
  TParty party = Party({"aki", "ben"}, 44, 1);
  TInProcessPlayer& aki = *party[0];
  TInProcessPlayer& ben = *party[1];
  EXPECT_TRUE(Has(Dialogs(Drain(aki)), 102, 10));
  Drain(ben);
  aki.Attraction->Send(TMsgGameNpcTalkReq(100));
  EXPECT_TRUE(Has(Dialogs(Drain(ben)), 100, 1));
  aki.Attraction->Send(TMsgGameNpcDialogSelectReq(1, 0));
  aki.Attraction->Send(TMsgGameNpcDialogSelectReq(2, 0));
  ben.Attraction->Send(TMsgGameNpcDialogSelectReq(2, 0));  // both answer: the stairs open once
  std::vector<int32_t> kinds = TriggerKinds(Drain(ben));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 10), 1);

  for (auto& p : party) {
    p->Attraction->Send(TMsgGameWarpReq(1));
    auto warp = p->Attraction->ReceiveUntil(idTMsgGameWarpAns);
    ASSERT_TRUE(warp);
    p->Attraction->Send(TMsgGameWarpDoneReq());
    auto upstairs = Drain(*p);
    ASSERT_EQ(OfID(upstairs, idTMsgGameWarpResultNtf).size(), 1u);
  }
  aki.Attraction->Send(TMsgGameNpcTalkReq(101));
  for (int32_t dialog : {1, 2, 3, 4}) aki.Attraction->Send(TMsgGameNpcDialogSelectReq(dialog, 0));
  std::vector<TFrame> briefed = Drain(ben);
  auto dialogs = Dialogs(briefed);
  for (int32_t d : {2, 3, 4}) EXPECT_TRUE(Has(dialogs, 168, d)) << d;
  Frames(40);
  EXPECT_FALSE(OfID(Drain(aki), idTMsgGameMonSpawnNtf).empty()) << "the hunt began";

  Kill(aki, 110, 200);
  Frames(121);
  EXPECT_TRUE(Has(Dialogs(Drain(aki)), 168, 5));
  Drain(ben);
  ben.Attraction->Send(TMsgGameNpcDialogSelectReq(5, 0));
  aki.Attraction->Send(TMsgGameNpcDialogSelectReq(5, 0));
  Frames(121);
  for (auto& p : party) {
    std::vector<TFrame> ending = Drain(*p);
    EXPECT_TRUE(HasKind(ending, 25)) << "cleared";
    ExpectResultFor(party, ending);
    BackToSchool(*p);
  }
}

TEST_F(ScriptedEpisodePlay, Episode61FromTheRequestThroughTheGymToTheTeachersThanks) {
  TParty party = Party({"aki", "ben"}, 61, 1);
  TInProcessPlayer& aki = *party[0];
  for (auto& p : party) {
    EXPECT_TRUE(Has(Dialogs(Drain(*p)), 196, 1));
    p->Attraction->Send(TMsgGameNpcDialogSelectReq(1, 0));
  }
  // Along the west and north passages into the hall.
  Walk(aki, {{21, 44}, {21, 37}, {21, 31}, {29, 31}, {37, 31}, {45, 31}, {52, 31}, {58, 38}});
  Frames(60);
  EXPECT_GE(OfID(Drain(aki), idTMsgGameMonSpawnNtf).size(), 25u);
  Kill(aki, 163, 150);
  Frames(31);
  for (auto& p : party) {
    EXPECT_TRUE(Has(Dialogs(Drain(*p)), 196, 2));
    p->Attraction->Send(TMsgGameNpcDialogSelectReq(2, 0));
  }
  Frames(91);
  for (auto& p : party) {
    std::vector<TFrame> ending = Drain(*p);
    EXPECT_TRUE(HasKind(ending, 25));
    ExpectResultFor(party, ending);
    BackToSchool(*p);
  }
}

TEST_F(ScriptedEpisodePlay, Episode69TwoTeamsFightUntilTheTimeIsUpAndAreRanked) {
  {
    // The match's clock: the server's milliseconds, here the test's own.
    auto held = Held();
    World().World().EpisodeEnv().Now = [this] { return NowMs; };
  }
  TParty party = Party({"aki", "ben", "cho"}, 69, 2, {1});
  TInProcessPlayer& aki = *party[0];
  TInProcessPlayer& ben = *party[1];
  TInProcessPlayer& cho = *party[2];
  {
    auto held = Held();
    EXPECT_EQ(CharaOf(aki).TeamID, 0);
    EXPECT_EQ(CharaOf(ben).TeamID, 1);
    EXPECT_EQ(CharaOf(ben).Point(), (TMapPoint{49, 56}));
    CharaOf(ben).Damage(CharaOf(ben).CurrentHP(), &CharaOf(aki));  // a kill for aki's team
  }
  for (auto& p : party) {
    std::vector<TFrame> seen = Drain(*p);
    EXPECT_EQ(OfID(seen, idTMsgGameTeamRankingNtf).size(), 1u) << "the kill's, to both teams";
  }
  NowMs += 181000;
  Frames(92);
  for (auto& p : party) {
    std::vector<TFrame> ending = Drain(*p);
    EXPECT_TRUE(HasKind(ending, 25)) << "the time is up";
    EXPECT_EQ(OfID(ending, idTMsgGameRaceEpisodeResultNtf).size(), 1u);
  }
  {
    auto held = Held();
    EXPECT_EQ(Instance(aki).TeamRankings[0], 1);
    EXPECT_EQ(Instance(aki).TeamRankings[1], 2);
  }
  for (TInProcessPlayer* p : {&aki, &ben, &cho}) {
    p->Attraction->Send(TMsgGameRaceEpisodeResultDoneReq());
    ASSERT_TRUE(p->Attraction->ReceiveUntil(idTMsgGotoSvrNtf));
    p->EnterSchool();
    p->Attraction->Close();
    auto held = Held();
    EXPECT_EQ(CharaOf(*p).FieldState(), TFieldState::fsNormal);
  }
}

TEST_F(ScriptedEpisodePlay, Episode80FromTheRequestThroughBoxesAndPilesToTheClear) {
  TParty party = Party({"aki"}, 80, 1);
  TInProcessPlayer& aki = *party[0];
  EXPECT_TRUE(Has(Dialogs(Drain(aki)), 244, 1));
  aki.Attraction->Send(TMsgGameNpcDialogSelectReq(1, 0));
  // A box pushed up onto its mark from below.
  Walk(aki, {{21, 58}});
  aki.Attraction->Send(TMsgGamePushObjectReq(228));
  std::vector<TFrame> pushed = Drain(aki);
  ASSERT_EQ(OfID(pushed, idTMsgGameEraseObjectNtf).size(), 1u);
  // A bundle carried from the shelf.
  Walk(aki, {{21, 50}, {21, 45}});
  aki.Attraction->Send(TMsgGameTakeUpObjectReq(235));
  auto taken = aki.Attraction->ReceiveUntil(idTMsgGameTakeUpObjectAns);
  ASSERT_TRUE(taken);
  ASSERT_EQ(ReadObjectAns(*taken).RC, 1);
  Frames(60);
  {
    auto held = Held();
    EXPECT_TRUE(Instance(aki).HasFlag("spawn1"));
    EXPECT_TRUE(Instance(aki).HasFlag("spawn2"));
  }
  Kill(aki, 188, 22);  // the two groups' monsters: 4 x 2, then 5 x 2 and 4 x 1
  // A pile of the cabinet row broken, hit by hit as attacks break it: the endless group.
  {
    auto held = Held();
    TEpisodeInstance& episode = Instance(aki);
    EXPECT_FALSE(episode.HasFlag("spawn6"));
    TEpisodeObject* pile = episode.FindField(188)->EpisodeObjectList().at(277).get();
    for (int hit = 0; hit < 10; ++hit) DamageObject(episode, *pile, 1, CharaOf(aki));
    EXPECT_TRUE(episode.HasFlag("spawn6"));
  }
  Kill(aki, 188, 88);
  Frames(121);
  std::vector<TFrame> ending = Drain(aki);
  EXPECT_TRUE(HasKind(ending, 25));
  ExpectResultFor(party, ending);
  BackToSchool(aki);
}

}  // namespace
