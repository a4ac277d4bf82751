// TSendFlusher: starts the writes of connections that were sent frames by someone other than
// their own message handler (a neighbour's step or chat, the frame loop, a broadcast), all
// together once per interval. A connection in a crowd receives hundreds of small notices a
// second; written as they come, each costs a system call and a wake-up of the reader, and those
// (not the building of the messages) bound how many players a field can hold. Gathered over an
// interval, a connection gets one write per interval however many notices it was sent. A
// handler's answers to its own connection do not wait: they go out when the handler returns.
// Owned by its service; the pending list keeps its connections alive until they are flushed.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

class TConnection;

class TSendFlusher {
 public:
  // How long a notice may wait for the frames that join it in one write. Well below what a
  // player notices, and short beside the client's 400 ms between steps.
  static constexpr std::chrono::milliseconds kInterval{20};

  explicit TSendFlusher(asio::io_context& io);
  ~TSendFlusher();
  TSendFlusher(const TSendFlusher&) = delete;
  TSendFlusher& operator=(const TSendFlusher&) = delete;

  // Has the connection's queued frames written at the next flush. Any thread; the caller adds a
  // connection once until its write starts (TConnection keeps that flag).
  void Add(std::shared_ptr<TConnection> connection);

 private:
  // Shared with the pending timer wait, which may end after the flusher.
  struct TState {
    explicit TState(asio::io_context& io) : Timer(io) {}
    std::mutex Lock;
    asio::steady_timer Timer;  // armed while Pending is not empty
    std::vector<std::shared_ptr<TConnection>> Pending;
  };
  static void Flush(const std::shared_ptr<TState>& state);

  std::shared_ptr<TState> FState;
};
