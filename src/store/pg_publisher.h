// TPgPublisher: this world's notices to every other live world of the shared store (the other
// side of TPgListener: a notice on a channel, its payload "<target world ID>:<body>"). Publish
// only queues, so a caller under the global lock never waits on the store; a thread of its own
// sends them in order on a connection of its own. A notice that cannot be sent is logged and
// dropped: a notice is a hint, never the only record of anything. Owned by the game world.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "store/pg_connection.h"

class TPgPublisher {
 public:
  // Throws TAccountDBError when the URI cannot be used.
  TPgPublisher(const std::string& uri, int32_t worldID);
  // Sends what is queued, then stops.
  ~TPgPublisher();
  TPgPublisher(const TPgPublisher&) = delete;
  TPgPublisher& operator=(const TPgPublisher&) = delete;

  // Queues the body for every world other than this one whose heartbeat is fresh when it is sent.
  void ToOtherWorlds(const std::string& channel, std::string body);

 private:
  void Run();
  void Send(const std::string& channel, const std::string& body);

  TPgConnection FConnection;  // the thread's
  int32_t FWorldID;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::pair<std::string, std::string>> FQueue;  // under FMutex
  bool FStopping = false;                                  // under FMutex
  std::thread FThread;
};
