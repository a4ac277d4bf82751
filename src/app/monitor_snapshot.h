// TMonitorSnapshot: every figure the monitoring endpoint shows, copied at one moment (the world's
// under a brief hold of the global lock, the rest from their own atomics and small locks), so
// that the text is formatted with no lock held. A plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "app/save_stats.h"
#include "app/save_status.h"
#include "net/net_counters.h"
#include "services/login/login_server.h"
#include "world/accounts/level_ranking.h"

struct TMonitorSnapshot {
  struct TWorld {
    int32_t ID = 0;
    std::string Name;
    bool Up = false;
    bool Self = false;  // the world of this process
  };
  struct TService {
    std::string Name;
    int Connections = 0;
    TNetFigures Net;
  };

  std::vector<TWorld> Worlds;
  std::vector<TService> Services;
  int PlayersOnline = 0;  // characters in a world service
  // Accounts in the world's list: every account of the embedded store, those this world holds
  // of a shared one.
  int AccountsLoaded = 0;
  int WaitRooms = 0;
  int EpisodesRunning = 0;
  std::vector<TLevelRanking::TEntry> TopCharacters;
  TLoginFigures Logins;
  TFrameStats::TFigures Frames;
  TSaveFigures Saves;
  std::optional<TSaveStatus::TFailure> SaveFailure;  // while the periodic save fails
  uint64_t ResidentBytes = 0;
  double UptimeSeconds = 0;
};
