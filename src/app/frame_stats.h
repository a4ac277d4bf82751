// TFrameStats: the frame loop's times as the monitoring endpoint shows them: a histogram since
// start (with a bucket at the frame budget), the frames over budget, and the last hour's
// per-minute summaries for the status page's plot. Owned by TMorvane; written by the frame loop,
// read from the net threads; its own small lock, never the global one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "app/frame_times.h"

class TFrameStats {
 public:
  // Upper bounds of the histogram's buckets, in ms; 33 is the frame budget.
  static constexpr std::array<uint32_t, 9> kBucketsMs = {5, 10, 20, 33, 50, 100, 250, 500, 1000};
  // The frame loop's budget: it sleeps out what a frame leaves of it.
  static constexpr uint32_t kBudgetMicros = 33'000;
  static constexpr size_t kMinutesKept = 60;

  struct TFigures {
    std::array<uint64_t, kBucketsMs.size()> Buckets{};  // frames at or under each bound, cumulative
    uint64_t Count = 0;
    uint64_t SumMicros = 0;
    uint64_t OverBudget = 0;
    std::vector<TFrameSummary> Minutes;  // oldest first
  };

  void AddFrame(uint32_t micros);
  // The summary of a minute just ended; the oldest beyond an hour is dropped.
  void AddMinute(const TFrameSummary& minute);
  TFigures Figures() const;

 private:
  mutable std::mutex FLock;
  std::array<uint64_t, kBucketsMs.size()> FBuckets{};  // per bucket, not cumulative
  uint64_t FCount = 0;
  uint64_t FSumMicros = 0;
  uint64_t FOverBudget = 0;
  std::deque<TFrameSummary> FMinutes;
};
