#include "support/episode_walkthrough.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "protocol/messages/episode_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"

using namespace client;

void EpisodeWalkthrough::StartParty(int32_t episode, int size, uint8_t teams, std::vector<int> secondTeam) {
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

uint16_t EpisodeWalkthrough::ReserveRoomWhenFree(TWorldClient& player) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    player.School.Send(TMsgLobbyReserveMakeRoomReq());
    auto answer = player.School.ReceiveUntil(idTMsgLobbyReserveMakeRoomAns);
    if (!answer) throw std::runtime_error("no answer to the room reservation");
    if (uint16_t made = ReadReserveMakeRoomAns(*answer).RoomID) return made;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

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



std::vector<std::vector<TFrame>> Hunt(const std::vector<THunter>& hunters, std::set<int32_t> types, int kills,
                                      const std::vector<TOnlooker>& onlookers, TKnownMonsters known) {
  TKnownMonsters monsters = std::move(known);
  std::vector<std::vector<TFrame>> all(hunters.size());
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
      for (int32_t id : HitByOwnAttacks(*hunters[h].Player, frames))  // each counts its own blows
        if (monsters.erase(id)) --kills;
      NoteMonsters(frames, types, monsters);
      // The monsters hit back; a fallen hunter gets up where it fell.
      if (TellsOwnDeath(*hunters[h].Player, frames)) {
        hunters[h].Player->Attraction.Send(TMsgGameRevivalChar119Req());
        auto revived = hunters[h].Player->AwaitAttraction(idTMsgGameRevivalChar119Ans, "the revival");
        all[h].insert(all[h].end(), revived.begin(), revived.end());
      }
    }
    for (const TOnlooker& o : onlookers)
      while (auto frame = o.Player->Attraction.Receive(std::chrono::milliseconds(0))) o.Seen->push_back(std::move(*frame));
    if (monsters.size() <= known && received <= hunters.size()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return all;
}

void AwaitUnlessSeen(TWorldClient& player, std::vector<TFrame>& seen, uint16_t id, const char* step) {
  if (!OfID(seen, id).empty()) return;
  auto rest = player.AwaitAttraction(id, step);
  seen.insert(seen.end(), rest.begin(), rest.end());
}

void ExpectResultNaming(const std::vector<TFrame>& frames, const std::set<int32_t>& party) {
  std::vector<TFrame> results = OfID(frames, idTMsgGameEpisodeResultNtf);
  ASSERT_EQ(results.size(), 1u);
  std::set<int32_t> named;
  for (const TEpisodeResultLine& line : ReadEpisodeResultNtf(results[0])) named.insert(line.ID);
  EXPECT_EQ(named, party);
}

