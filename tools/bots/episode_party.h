// TEpisodeParty: a party of bots that play episodes over and over: they enter the town, the
// first one uses the episode gate and makes a wait room, the others join it and mark themselves
// ready, the first one starts, and every member follows the order to the attraction service,
// where it stays a while or (playing) plays the episode to its result; then they come back to
// the school service and begin again.
// One party per thread, blocking; its statistics are its own until merged.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot.h"
#include "bot_stats.h"
#include "data/map_db.h"
#include "episode_rounds.h"
#include "client/room_client.h"
#include "client/world_client.h"

struct TEpisodePartyConfig {
  std::string Host = "127.0.0.1";
  TPcapCapture* Capture = nullptr;  // records every member's connections when given
  uint16_t LoginPort = 10000;
  std::string Prefix;
  int32_t EpisodeID = 41;
  // Teams of the room; with 2 every second member plays on the second team.
  uint8_t Teams = 1;
  int Size = 4;
  // How long the members stay in the episode before they ask to go back; 0: they do not enter
  // it at all, but leave the school service after the start and log in again.
  std::chrono::milliseconds Stay{5000};
  // Every member plays the episode to its result instead of staying (the maps of its fields
  // come from `Maps`); a round that has no result within `RoundLimit` is an error.
  bool Play = false;
  const TMapDB* Maps = nullptr;
  std::chrono::seconds RoundLimit{600};
};

class TEpisodeParty {
 public:
  TEpisodeParty(const TEpisodePartyConfig& config, int index);

  // Joins and enters every member. False (the error counted) when one fails.
  bool SetUp(TBotStats& stats);
  // Plays rooms until `until` or stop; each failed round is counted as an error by its cause.
  void Run(TBotClock::time_point until, const std::atomic<bool>& stop);

  TBotStats& Stats() { return FStats; }
  const TRoundTally& Tally() const { return FTally; }
  uint64_t RoomsPlayed() const { return FRooms; }

 private:
  void Round();
  // Every member plays the started episode to its result and goes back.
  void Play();

  const TEpisodePartyConfig& FConfig;
  int FIndex;
  std::vector<std::unique_ptr<client::TWorldClient>> FMembers;
  int32_t FGate = 0;
  TBotStats FStats;
  TRoundTally FTally;
  uint64_t FRooms = 0;
};

// The --episode mode of the bots: `parties` parties, one thread each, for `seconds`; prints
// rooms played, rooms per minute, the played rounds' outcomes and errors. A party playing goes
// on past `seconds` until its round ends. The exit code: 0 without errors, else 1.
// `residentKiB`, when given, samples the server's memory once every party has entered and again
// after the last round, once the rooms are gone.
int RunEpisodeBots(const TEpisodePartyConfig& config, int parties, int seconds,
                   const std::function<long()>& residentKiB = {});
