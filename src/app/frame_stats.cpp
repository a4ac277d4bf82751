/*
 * Updates and reads TFrameStats under its mutex. Figures copies everything out under one lock and
 * makes the bucket counts cumulative.
 */
#include "app/frame_stats.h"

#include <algorithm>

void TFrameStats::AddFrame(uint32_t micros) {
  // The time is rounded up to whole ms and searched before locking. 33001 µs gives 34, which
  // counts under the 50 bound; a frame over 1000 ms counts only in the totals.
  auto bound = std::lower_bound(kBucketsMs.begin(), kBucketsMs.end(), (micros + 999) / 1000);
  std::lock_guard lock(FLock);
  if (bound != kBucketsMs.end()) ++FBuckets[size_t(bound - kBucketsMs.begin())];
  ++FCount;
  FSumMicros += micros;
  if (micros > kBudgetMicros) ++FOverBudget;
}

void TFrameStats::AddMinute(const TFrameSummary& minute) {
  std::lock_guard lock(FLock);
  FMinutes.push_back(minute);
  if (FMinutes.size() > kMinutesKept) FMinutes.pop_front();
}

TFrameStats::TFigures TFrameStats::Figures() const {
  std::lock_guard lock(FLock);
  TFigures f;
  uint64_t below = 0;
  for (size_t i = 0; i < FBuckets.size(); ++i) f.Buckets[i] = below += FBuckets[i];
  f.Count = FCount;
  f.SumMicros = FSumMicros;
  f.OverBudget = FOverBudget;
  f.Minutes.assign(FMinutes.begin(), FMinutes.end());
  return f;
}
