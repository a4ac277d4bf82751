/*
 * Drives parties of client connections through repeated episode rounds. SetUp logs each member in
 * and finds the town gate whose lobby offers the episode. Round makes a room, fills it and starts
 * it, then the members play, stay for a time, or drop and log in again. Play steps every member's
 * TEpisodePlayer together until all finish or the round limit passes. RunEpisodeBots sets up the
 * parties one by one, runs one thread per party until the deadline, then merges and prints their
 * statistics.
 */
#include "episode_party.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <thread>

#include "episode_player.h"

namespace {
constexpr int32_t kClearedKind = 25, kFailedKind = 26;  // trigger actions: the episode cleared, failed

// What the party's members saw of a round that came to its result `seconds` after they entered.
TRoundOutcome OutcomeOf(const std::vector<std::unique_ptr<TEpisodePlayer>>& players, const TEpisodePlan& plan,
                        double seconds) {
  TRoundOutcome outcome;
  outcome.Seconds = seconds;
  bool cleared = false, failed = false;
  std::set<int32_t> killed;
  for (const auto& player : players) {
    const client::TEpisodeSight& sight = player->Sight();
    cleared = cleared || sight.Saw(kClearedKind);
    failed = failed || sight.Saw(kFailedKind);
    // The set keeps each value of the members' Died lists once, so a death reported by several
    // members is counted one time.
    killed.insert(sight.Died.begin(), sight.Died.end());
    outcome.Deaths += sight.Deaths;
  }
  // A round counts as cleared only if some member saw the cleared action and none saw the failed
  // one.
  outcome.Cleared = cleared && !failed;
  // In a match every fall is a kill by the other side.
  outcome.Kills = plan.Rivals ? outcome.Deaths : int(killed.size());
  return outcome;
}
}  // namespace

// The config is kept by reference, so it must outlive the party. RunEpisodeBots' caller holds it
// for the whole run.
TEpisodeParty::TEpisodeParty(const TEpisodePartyConfig& config, int index) : FConfig(config), FIndex(index) {}

bool TEpisodeParty::SetUp(TBotStats& stats) {
  try {
    // Members join one after another under prefix + party index + "e" + member index. For example,
    // prefix "bxyz", party 3, member 1 gives "bxyz3e1". Round and Play rebuild the same name.
    for (int m = 0; m < FConfig.Size; ++m) {
      auto member = std::make_unique<client::TWorldClient>(FConfig.Host, FConfig.Capture);
      member->Join(FConfig.LoginPort, FConfig.Prefix + std::to_string(FIndex) + "e" + std::to_string(m));
      member->EnterSchool();
      std::vector<int32_t> gates = client::FindEpisodeGates(member->LoadField());
      // The first member looks for the gate whose lobby offers the episode.
      for (size_t g = 0; g < gates.size() && !FGate; ++g) {
        client::TRoomClient looker(*member);
        std::vector<int32_t> offered = looker.EnterLobby(gates[g]);
        looker.LeaveLobby();
        if (std::find(offered.begin(), offered.end(), FConfig.EpisodeID) != offered.end()) FGate = gates[g];
      }
      if (!FGate) throw std::runtime_error("no episode gate of the town offers the episode");
      FMembers.push_back(std::move(member));
    }
  } catch (const std::exception& e) {
    stats.Errors[std::string("party set-up: ") + e.what()]++;
    return false;
  }
  return true;
}

void TEpisodeParty::Round() {
  client::TWorldClient& owner = *FMembers.front();
  client::TRoomClient ownerRoom(owner);
  ownerRoom.EnterLobby(FGate);
  // The room number the owner gets is what the other members join.
  uint16_t room = ownerRoom.MakeRoom("party " + std::to_string(FIndex), FConfig.EpisodeID, FConfig.Teams);
  for (size_t m = 1; m < FMembers.size(); ++m) {
    client::TRoomClient joiner(*FMembers[m]);
    joiner.EnterLobby(FGate);
    joiner.JoinRoom(room);
    // With two teams, odd-indexed members pick team 2. Play uses the same rule to give them team
    // index 1.
    if (FConfig.Teams > 1 && m % 2 == 1) joiner.SelectTeam(2);
    joiner.Ready(true);
  }
  // Starts only after every joiner has joined and marked itself ready.
  ownerRoom.Start();
  if (FConfig.Play) {
    Play();
    ++FRooms;
    return;
  }
  if (FConfig.Stay.count() > 0) {
    std::vector<std::unique_ptr<client::TRoomClient>> playing;
    for (auto& member : FMembers) {
      auto player = std::make_unique<client::TRoomClient>(*member);
      // Each member waits for the order to move, then enters the episode at the address it was
      // given.
      player->EnterEpisode(player->AwaitGotoSvr());
      playing.push_back(std::move(player));
    }
    std::this_thread::sleep_for(FConfig.Stay);
    for (auto& player : playing) player->ReturnToSchool();
    ++FRooms;
    return;
  }
  // Stay 0: members never enter the episode. Each waits for the start order, closes its school
  // connection and logs in again.
  for (size_t m = 0; m < FMembers.size(); ++m) {
    client::TWorldClient& member = *FMembers[m];
    client::TRoomClient(member).AwaitGotoSvr();
    // Not playing: the member leaves for good and comes back through the login service.
    member.School.Close();
    // The server logs the character out when it sees the connection end; until then the login
    // service refuses to let it join again.
    std::string name = FConfig.Prefix + std::to_string(FIndex) + "e" + std::to_string(m);
    // Up to 51 attempts 20 ms apart, about one second, before the last failure is passed up to
    // Run.
    for (int attempt = 0;; ++attempt) {
      try {
        member.Rejoin(FConfig.LoginPort, name);
        break;
      } catch (const std::exception&) {
        if (attempt == 50) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    member.EnterSchool();
    member.LoadField();
  }
  ++FRooms;
}

void TEpisodeParty::Play() {
  using TClock = TEpisodePlayer::TClock;
  const TEpisodePlan* plan = FindPlan(FConfig.EpisodeID);
  if (!plan || !FConfig.Maps) throw std::runtime_error("no plan for the episode");
  std::vector<std::unique_ptr<TEpisodePlayer>> players;
  std::vector<const TEpisodePlayer*> party;
  for (size_t m = 0; m < FMembers.size(); ++m) {
    uint8_t team = FConfig.Teams > 1 && m % 2 == 1 ? 1 : 0;  // as the room was joined
    // Member 0, the room's owner, gets the `true` flag.
    players.push_back(std::make_unique<TEpisodePlayer>(*FMembers[m], *plan, *FConfig.Maps, m == 0, int(m), team));
    party.push_back(players.back().get());
  }
  // Every member has entered the episode before the first turn is taken.
  for (size_t m = 0; m < FMembers.size(); ++m) {
    client::TRoomClient room(*FMembers[m]);
    players[m]->Begin(room.EnterEpisode(room.AwaitGotoSvr()));
  }

  auto start = TClock::now();
  double resultAt = -1;
  const TEpisodePlayer* stuck = nullptr;
  // Every 10 ms each player takes a turn with the whole party in view, so members can act on one
  // another's state.
  for (;;) {
    auto now = TClock::now();
    bool finished = true;
    for (auto& player : players) {
      player->Turn(party, now);
      finished = finished && player->Finished();
      // Records the first moment any member sees a result. If all finish without one, the round's
      // seconds stay at -1.
      if (resultAt < 0 && (player->Sight().Result || player->Sight().RaceResult))
        resultAt = std::chrono::duration<double>(now - start).count();
    }
    if (finished) break;
    // Checked after a full set of turns. The first member not yet finished is reported as the step
    // it was stuck at.
    if (now - start > FConfig.RoundLimit) {
      for (auto& player : players)
        if (!stuck && !player->Finished()) stuck = player.get();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // A stuck round counts an error and adds nothing to the tally. Members still go back below.
  if (stuck) {
    FStats.Errors["round of episode " + std::to_string(FConfig.EpisodeID) + " stuck beyond " +
                  std::to_string(FConfig.RoundLimit.count()) + " s at: " + stuck->StepName()]++;
  } else {
    TRoundOutcome outcome = OutcomeOf(players, *plan, resultAt);
    FTally.Add(FConfig.EpisodeID, outcome);
    std::fprintf(stderr, "party %d: episode %d %s in %.1f s, %d kills, %d deaths\n", FIndex, int(FConfig.EpisodeID),
                 outcome.Cleared ? "cleared" : "failed", outcome.Seconds, outcome.Kills, outcome.Deaths);
  }
  for (auto& player : players) player->GoBack();
}

// The deadline is checked only between rounds, so a round in progress runs to its end. The first
// exception ends this party for the rest of the run.
void TEpisodeParty::Run(TBotClock::time_point until, const std::atomic<bool>& stop) {
  while (!stop && TBotClock::now() < until) {
    try {
      Round();
    } catch (const std::exception& e) {
      FStats.Errors[std::string("episode round: ") + e.what()]++;
      return;  // a party out of step stays out
    }
  }
}

int RunEpisodeBots(const TEpisodePartyConfig& config, int parties, int seconds,
                   const std::function<long()>& residentKiB) {
  std::vector<std::unique_ptr<TEpisodeParty>> all;
  TBotStats setup;
  auto setupStart = TBotClock::now();
  // Parties are set up in sequence on this thread. A party that fails is counted in `setup` and
  // left out.
  for (int p = 0; p < parties; ++p) {
    auto party = std::make_unique<TEpisodeParty>(config, p);
    if (party->SetUp(setup)) all.push_back(std::move(party));
  }
  double setupSeconds = std::chrono::duration<double>(TBotClock::now() - setupStart).count();
  // Taken once, after every party that entered is in the town and before any round.
  long entered = residentKiB ? residentKiB() : 0;
  std::atomic<bool> stop{false};
  auto start = TBotClock::now();
  auto until = start + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  // Nothing sets `stop` here, so only the deadline ends the rounds.
  for (auto& party : all) threads.emplace_back([&, p = party.get()] { p->Run(until, stop); });
  for (auto& t : threads) t.join();
  double runSeconds = std::chrono::duration<double>(TBotClock::now() - start).count();

  TBotStats run;
  TRoundTally rounds;
  uint64_t rooms = 0;
  // The parties' figures are read only after all threads have joined.
  for (auto& party : all) {
    run.Merge(party->Stats());
    rounds.Merge(party->Tally());
    rooms += party->RoomsPlayed();
  }
  std::printf("parties: %d requested of %d bots, %zu entered in %.1f s\n", parties, config.Size,
              all.size(), setupSeconds);
  std::printf("rooms: %llu started and ended in %.1f s (%.1f per minute)\n", (unsigned long long)rooms,
              runSeconds, 60.0 * double(rooms) / runSeconds);
  if (config.Play) rounds.Print(stdout);
  std::printf("errors: %llu in set-up, %llu in the run\n", (unsigned long long)setup.ErrorCount(),
              (unsigned long long)run.ErrorCount());
  for (const auto& [kind, n] : setup.Errors) std::printf("  %s: %llu\n", kind.c_str(), (unsigned long long)n);
  for (const auto& [kind, n] : run.Errors) std::printf("  %s: %llu\n", kind.c_str(), (unsigned long long)n);
  if (residentKiB) {
    // The rooms and their instances are freed at the frame after their last player left.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("server memory: %.1f MiB with every party in the town, %.1f MiB after the last round\n",
                double(entered) / 1024.0, double(residentKiB()) / 1024.0);
  }
  // Exit code 1 when any set-up or round error was counted, otherwise 0.
  return setup.ErrorCount() + run.ErrorCount() == 0 ? 0 : 1;
}
