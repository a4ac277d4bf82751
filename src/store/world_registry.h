// TWorldRegistry: this world's entry in the shared store's list of worlds (ID, name, the
// addresses of its five services), claimed at start with a new epoch and kept alive by a
// heartbeat every 2 s on a thread and a connection of its own, never under the global lock.
// A live world holds a lock on its ID in the store for as long as its connection lasts, so the ID
// of a world that was killed is free at once for its restart (with a new epoch). A world whose
// heartbeat is older than three beats is no longer listed. Owned by the main object from
// start-up to shutdown.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/pg_connection.h"

// What a world tells the others about itself.
struct TWorldRecord {
  int32_t ID = 0;
  std::string Name;
  std::string LocalIP;
  std::string GlobalIP;
  uint16_t AdminPort = 0, LoginPort = 0, SchoolPort = 0, AttractionPort = 0, CommPort = 0;
};

class TWorldRegistry {
 public:
  static constexpr std::chrono::seconds kBeat{2};
  static constexpr int kBeatsToLive = 3;

  // Throws TAccountDBError when the URI cannot be used.
  TWorldRegistry(const std::string& uri, TWorldRecord self);
  // Stops the heartbeat and takes the entry off the list, so that a restart may claim it at once.
  ~TWorldRegistry();
  TWorldRegistry(const TWorldRegistry&) = delete;
  TWorldRegistry& operator=(const TWorldRegistry&) = delete;

  // Takes the ID's lock, claims the entry with a new epoch and starts the heartbeat. Throws
  // TAccountDBError with the line to show when a live world holds the ID, or when the store
  // cannot be reached.
  void Claim();
  // The epoch of this claim (grows at every claim of the ID).
  int64_t Epoch() const { return FEpoch; }

  // Every live world, by ID; on a connection of the caller's.
  static std::vector<TWorldRecord> LiveWorlds(TPgConnection& connection);
  // The live worlds as the last beat saw them (at most one beat old); from any thread.
  std::vector<TWorldRecord> LastSeenWorlds() const;

 private:
  void Beat();
  void BeatLoop();
  // Takes the session lock on this world's ID; false when another live world holds it.
  bool TakeIDLock();

  TPgConnection FConnection;  // the heartbeat thread's once claimed
  TWorldRecord FSelf;
  int64_t FEpoch = 0;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStopping = false;  // under FMutex
  std::thread FBeating;
  mutable std::mutex FSeenMutex;
  std::vector<TWorldRecord> FSeen;  // under FSeenMutex
};
