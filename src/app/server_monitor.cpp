/*
 * Serves the monitoring HTTP endpoint. The constructor binds the HTTP server's request callback to
 * Answer, which maps each path to a formatter fed by a fresh Snapshot. Snapshot lists this world
 * first and then the other listed worlds. It reads each service's counters, copies the world's
 * counts and ranking while holding the world's lock, and reads the frame, save and memory figures
 * after releasing it. Every request builds its own snapshot, so each answer shows the state at the
 * moment it was asked.
 */
#include "app/server_monitor.h"

#include <unistd.h>

#include <fstream>
#include <mutex>

#include "app/metrics_text.h"
#include "app/status_json.h"
#include "app/status_page.h"
#include "base/settings.h"
#include "places/game_world.h"
#include "places/lobby/wait_room.h"
#include "services/login/login_server.h"
#include "services/service_set.h"
#include "world/accounts/chara_db.h"

// FHttp reads FSources.Settings here, which works only because FSources is declared, and so
// initialized, before FHttp.
TServerMonitor::TServerMonitor(asio::io_context& io, TMonitorSources sources)
    : FSources(std::move(sources)),
      FHttp(io, FSources.Settings.MetricsAddress, FSources.Settings.MetricsPort,
            [this](const std::string& path) { return Answer(path); }) {}

TMonitorSnapshot TServerMonitor::Snapshot() const {
  TMonitorSnapshot s;
  const TSettings& settings = FSources.Settings;
  // This world always comes first and is the only one marked as self.
  s.Worlds.push_back({settings.WorldID, settings.WorldName, true, true});
  if (FSources.Worlds) {
    // The registry lists live worlds only; this one is already in.
    for (const TListedWorld& w : FSources.Worlds())
      if (w.ID != settings.WorldID) s.Worlds.push_back({w.ID, w.Name, true, false});
  }
  // Service figures are taken before the world lock is acquired, so the lock is never held while
  // services are read.
  FSources.Services.ForEach([&](TServerBase& service) {
    s.Services.push_back({service.Name(), service.PlayerCount(), service.Counters().Figures()});
  });
  {
    TGameWorld& world = FSources.World;
    // The lock covers only the copying of world figures; formatting happens later with no lock
    // held.
    std::lock_guard lock(world.Lock());
    s.PlayersOnline = world.OnlineCount();
    s.AccountsLoaded = int(world.Charas().Count());
    s.WaitRooms = int(world.Rooms().Count());
    // Counts only the rooms that have an instance; for example, 3 rooms with one instance give 1.
    for (size_t i = 0; i < world.Rooms().Count(); ++i) s.EpisodesRunning += world.Rooms()[i].Instance() != nullptr;
    s.TopCharacters = world.Charas().Ranking().Top(kTopCharacters);
    if (FSources.Services.Login) s.Logins = static_cast<const TLoginServer&>(*FSources.Services.Login).Logins();
  }
  s.Frames = FSources.Frames.Figures();
  s.Saves = FSources.Saves.Figures();
  s.SaveFailure = FSources.SaveStatus.Failure();
  s.ResidentBytes = ResidentBytes();
  // FStarted is set when the member is initialized, so uptime counts from construction.
  s.UptimeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStarted).count();
  return s;
}

THttpAnswer TServerMonitor::Answer(const std::string& path) const {
  if (path == "/metrics") return {200, kMetricsContentType, FormatMetrics(Snapshot())};
  if (path == "/status.json") return {200, "application/json", FormatStatusJson(Snapshot())};
  // The page carries the JSON inline, so it shows figures before its first refresh.
  if (path == "/") return {200, "text/html; charset=utf-8", StatusPage(FormatStatusJson(Snapshot()))};
  return {404, "text/plain; charset=utf-8", "not found\n"};
}

uint64_t ResidentBytes() {
  // statm: total program size, then resident pages.
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  // Any read failure gives 0; otherwise resident pages times page size, e.g. 2500 pages of 4096
  // bytes give 10240000.
  if (!(statm >> size >> resident)) return 0;
  return resident * uint64_t(sysconf(_SC_PAGESIZE));
}
