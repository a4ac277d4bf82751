/*
 * Collects bot measurements and folds them together. Latency samples are appended unsorted and
 * sorted once, on the first percentile query after a change. Counters and error tallies are summed
 * field by field.
 */
#include "bot_stats.h"

#include <algorithm>
#include <cmath>

void TLatencySamples::Merge(const TLatencySamples& other) {
  FSamples.insert(FSamples.end(), other.FSamples.begin(), other.FSamples.end());
  // Appended samples can be out of order, so the next Percentile call must sort again.
  FSorted = false;
}

double TLatencySamples::Percentile(double fraction) {
  if (FSamples.empty()) return 0;
  if (!FSorted) {
    std::sort(FSamples.begin(), FSamples.end());
    FSorted = true;
  }
  // Nearest rank for fractions in (0, 1]: with 10 samples, 0.9 gives ceil(9) - 1 = 8, the 9th
  // smallest, and 1.0 gives the largest.
  size_t index = size_t(std::ceil(fraction * double(FSamples.size()))) - 1;
  return FSamples[std::min(index, FSamples.size() - 1)];
}

double TLatencySamples::Max() { return Percentile(1.0); }

void TBotStats::Merge(const TBotStats& other) {
  FramesSent += other.FramesSent;
  FramesReceived += other.FramesReceived;
  BytesReceived += other.BytesReceived;
  // Both vectors start with 65536 entries, so indexing `other` by this one's size stays in range
  // while neither is resized.
  for (size_t id = 0; id < ReceivedByID.size(); ++id) ReceivedByID[id] += other.ReceivedByID[id];
  TimeRoundTrip.Merge(other.TimeRoundTrip);
  ChatDelivery.Merge(other.ChatDelivery);
  Attacks += other.Attacks;
  Kills += other.Kills;
  Deaths += other.Deaths;
  Experience += other.Experience;
  Trades += other.Trades;
  TradeFailures += other.TradeFailures;
  for (const auto& [kind, n] : other.Errors) Errors[kind] += n;
}

uint64_t TBotStats::ErrorCount() const {
  uint64_t total = 0;
  for (const auto& [kind, n] : Errors) total += n;
  return total;
}
