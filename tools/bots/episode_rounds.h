// TRoundTally: what the episode bots' played rounds came to: each round's outcome (cleared or
// failed, by the episode's own notice), its seconds from the start to the result, the monsters
// (or, in a match, the characters) that fell to the party, and the party's own deaths; printed
// per episode at the end. One per party thread, merged after the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

struct TRoundOutcome {
  bool Cleared = false;
  double Seconds = 0;
  int Kills = 0;
  int Deaths = 0;
};

class TRoundTally {
 public:
  void Add(int32_t episodeID, const TRoundOutcome& outcome) { FRounds[episodeID].push_back(outcome); }
  void Merge(const TRoundTally& other);
  uint64_t Count() const;
  // One line an episode: rounds, cleared, failed, mean seconds to the result, kills and deaths.
  void Print(std::FILE* out) const;

 private:
  std::map<int32_t, std::vector<TRoundOutcome>> FRounds;
};
