// The frame figures of the monitoring endpoint: the histogram's edges at the budget and the
// hour of per-minute summaries.
#include <gtest/gtest.h>

#include "app/frame_stats.h"

namespace {

TEST(FrameStats, BudgetBucketHoldsFramesUpToThirtyThreeMillisecondsExactly) {
  TFrameStats stats;
  for (uint32_t micros : {4'000u, 5'001u, 33'000u, 33'001u, 2'000'000u}) stats.AddFrame(micros);
  TFrameStats::TFigures f = stats.Figures();
  ASSERT_EQ(TFrameStats::kBucketsMs[3], 33u);
  // Cumulative: 5, 10, 20, 33, 50, ..., 1000 ms.
  EXPECT_EQ(f.Buckets, (std::array<uint64_t, 9>{1, 2, 2, 3, 4, 4, 4, 4, 4}));
  EXPECT_EQ(f.Count, 5u);
  EXPECT_EQ(f.SumMicros, 2'075'002u);
  EXPECT_EQ(f.OverBudget, 2u);
}

TEST(FrameStats, KeepsTheLastHourOfMinutesOldestFirst) {
  TFrameStats stats;
  for (uint64_t minute = 1; minute <= TFrameStats::kMinutesKept + 5; ++minute) stats.AddMinute({minute, 1, 2, 3});
  std::vector<TFrameSummary> minutes = stats.Figures().Minutes;
  ASSERT_EQ(minutes.size(), TFrameStats::kMinutesKept);
  EXPECT_EQ(minutes.front().Frames, 6u);
  EXPECT_EQ(minutes.back().Frames, TFrameStats::kMinutesKept + 5);
}

}  // namespace
