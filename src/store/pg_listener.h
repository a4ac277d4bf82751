// TPgListener: the notices of the shared store (PostgreSQL LISTEN/NOTIFY) meant for this world,
// on a thread and a connection of its own. One channel per kind of notice; a notice's payload
// is "<target world ID>:<body>", and only those aimed at this world reach the channel's handler,
// called on the listener's thread with the body (a handler takes the global lock itself). A lost
// connection is made again and listens again; notices sent meanwhile are lost, so a notice is a
// hint that the sender may repeat, never the only record of anything. Owned by the game world.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "store/pg_connection.h"

class TPgListener {
 public:
  using THandler = std::function<void(std::string_view body)>;

  // Throws TAccountDBError when the URI cannot be used.
  TPgListener(const std::string& uri, int32_t worldID);
  ~TPgListener();
  TPgListener(const TPgListener&) = delete;
  TPgListener& operator=(const TPgListener&) = delete;

  // Handles the channel's notices from Start on; before Start only.
  void On(const std::string& channel, THandler handler) { FHandlers[channel] = std::move(handler); }
  // Connects, listens on every channel, and starts the thread. Throws TAccountDBError.
  void Start();
  void Stop();

 private:
  void Listen();
  void Run();
  void Dispatch(std::string_view channel, std::string_view payload);

  TPgConnection FConnection;  // the listener's thread once started
  int32_t FWorldID;
  std::map<std::string, THandler> FHandlers;
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};
