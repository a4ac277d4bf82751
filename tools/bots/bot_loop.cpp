/*
 * Runs a group of bots on one thread. Each socket is registered with epoll under a tag built from
 * the bot's index and the socket's slot; Run waits, hands readable sockets to their bot and then
 * gives every bot its timer turn.
 */
#include "bot_loop.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <stdexcept>

namespace {
// The tag of an epoll event: the bot's index in this loop, and which of its two sockets.
uint64_t Tag(size_t index, int socketSlot) { return uint64_t(index) << 1 | uint64_t(socketSlot); }
}  // namespace

// Tag puts the index above the lowest bit and the slot in it: bot 3's community socket (slot 1)
// gets tag 7.
TBotLoop::TBotLoop(std::vector<TBot*> bots) : FBots(std::move(bots)) {
  FEpoll = epoll_create1(0);
  if (FEpoll < 0) throw std::runtime_error("epoll_create1 failed");
  for (size_t i = 0; i < FBots.size(); ++i) {
    int sockets[2] = {FBots[i]->SchoolSocket(), FBots[i]->CommSocket()};
    for (int slot = 0; slot < 2; ++slot) {
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.u64 = Tag(i, slot);
      epoll_ctl(FEpoll, EPOLL_CTL_ADD, sockets[slot], &ev);
    }
  }
}

TBotLoop::~TBotLoop() {
  if (FEpoll >= 0) close(FEpoll);
}

void TBotLoop::Run(TBotClock::time_point until, const std::atomic<bool>& stop) {
  epoll_event events[256];
  for (TBot* bot : FBots) bot->BeginRun(TBotClock::now());
  while (!stop && TBotClock::now() < until) {
    // The 5 ms wait bounds how late a timer turn can run when no socket has data.
    int n = epoll_wait(FEpoll, events, 256, 5);
    for (int e = 0; e < n; ++e) {
      TBot& bot = *FBots[events[e].data.u64 >> 1];
      // Events for a bot that was dropped earlier are skipped.
      if (!bot.Alive()) continue;
      int socket = (events[e].data.u64 & 1) ? bot.CommSocket() : bot.SchoolSocket();
      if (!bot.OnReadable(socket, FStats)) bot.Drop(FStats, "disconnected by the server");
    }
    auto now = TBotClock::now();
    for (TBot* bot : FBots) bot->OnTimer(now, FStats);
  }
}
