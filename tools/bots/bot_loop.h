// TBotLoop: runs a share of the entered bots on one thread: waits for their sockets with epoll,
// hands readable sockets to their bot, and gives every bot its timer turn.
// One instance per worker thread; it owns nothing but its epoll handle and its statistics.
#pragma once

#include <atomic>
#include <vector>

#include "bot.h"
#include "bot_stats.h"

class TBotLoop {
 public:
  explicit TBotLoop(std::vector<TBot*> bots);
  ~TBotLoop();
  TBotLoop(const TBotLoop&) = delete;
  TBotLoop& operator=(const TBotLoop&) = delete;

  // Until `until` passes or stop is set.
  void Run(TBotClock::time_point until, const std::atomic<bool>& stop);
  TBotStats& Stats() { return FStats; }

 private:
  std::vector<TBot*> FBots;
  int FEpoll = -1;
  TBotStats FStats;
};
