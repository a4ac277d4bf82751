// TNetCounters: what the connections of one service have carried since start (frames and bytes
// each way) and how many each connection limit has closed. Owned by the service; bumped from the
// net threads with relaxed atomics and read by the monitoring endpoint, without any lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The bounds that close a connection (or refuse it at connect).
enum class TCloseLimit : uint8_t {
  FirstMessageTimeout,  // said nothing in time after its connect
  PerAddress,           // its address already had as many connections as one may hold
  FrameTooLong,         // announced a frame longer than any the client sends
  UnsentBytes,          // stopped reading while its queue of unsent messages grew
  Count
};

inline constexpr std::array<const char*, size_t(TCloseLimit::Count)> kCloseLimitNames = {
    "first_message_timeout", "per_address", "frame_too_long", "unsent_bytes"};

// A copy of the counters at one moment.
struct TNetFigures {
  uint64_t MessagesIn = 0, MessagesOut = 0, BytesIn = 0, BytesOut = 0;
  std::array<uint64_t, size_t(TCloseLimit::Count)> ClosedBy{};
};

class TNetCounters {
 public:
  void Received(size_t frameBytes) {
    Add(FMessagesIn, 1);
    Add(FBytesIn, frameBytes);
  }
  void Queued() { Add(FMessagesOut, 1); }
  void Written(size_t bytes) { Add(FBytesOut, bytes); }
  void Closed(TCloseLimit limit) { Add(FClosedBy[size_t(limit)], 1); }

  TNetFigures Figures() const {
    TNetFigures f{FMessagesIn.load(kOrder), FMessagesOut.load(kOrder), FBytesIn.load(kOrder),
                  FBytesOut.load(kOrder)};
    for (size_t i = 0; i < f.ClosedBy.size(); ++i) f.ClosedBy[i] = FClosedBy[i].load(kOrder);
    return f;
  }

 private:
  // Each figure is read on its own; nothing is ordered by them.
  static constexpr auto kOrder = std::memory_order_relaxed;
  static void Add(std::atomic<uint64_t>& counter, uint64_t n) { counter.fetch_add(n, kOrder); }

  std::atomic<uint64_t> FMessagesIn{0}, FMessagesOut{0}, FBytesIn{0}, FBytesOut{0};
  std::array<std::atomic<uint64_t>, size_t(TCloseLimit::Count)> FClosedBy{};
};
