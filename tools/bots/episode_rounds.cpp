/*
 * Rounds are kept per episode in an ordered map, so Merge appends another tally's rounds under the
 * same IDs and Print reports episodes in ascending ID order.
 */
#include "episode_rounds.h"

void TRoundTally::Merge(const TRoundTally& other) {
  for (const auto& [episode, rounds] : other.FRounds)
    FRounds[episode].insert(FRounds[episode].end(), rounds.begin(), rounds.end());
}

uint64_t TRoundTally::Count() const {
  uint64_t n = 0;
  for (const auto& [episode, rounds] : FRounds) n += rounds.size();
  return n;
}

void TRoundTally::Print(std::FILE* out) const {
  for (const auto& [episode, rounds] : FRounds) {
    int cleared = 0, kills = 0, deaths = 0;
    double seconds = 0, longest = 0;
    for (const TRoundOutcome& r : rounds) {
      cleared += r.Cleared ? 1 : 0;
      kills += r.Kills;
      deaths += r.Deaths;
      seconds += r.Seconds;
      longest = r.Seconds > longest ? r.Seconds : longest;
    }
    // Every entry comes from Add, so n is at least 1. For example, 4 rounds with 3 cleared and 10
    // kills print 1 failed and 2.5 kills a round.
    double n = double(rounds.size());
    std::fprintf(out,
                 "episode %d: %zu rounds played to the result, %d cleared, %zu failed; %.1f s from the start to the "
                 "result on average (longest %.1f s); %d kills (%.1f a round), %d deaths (%.1f a round)\n",
                 int(episode), rounds.size(), cleared, rounds.size() - size_t(cleared), seconds / n, longest, kills,
                 kills / n, deaths, deaths / n);
  }
}
