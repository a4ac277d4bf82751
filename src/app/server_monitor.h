// TServerMonitor: the monitoring endpoint of the server (the "MetricsPort" setting): /metrics in
// the Prometheus text format, /status.json and the status page at "/". Each request copies the
// figures (the world's under a brief hold of the global lock) and formats them with no lock held.
// Owned by TMorvane, after the services it reads and before them in destruction; Open and Close
// on the main thread, requests on the net threads.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "app/monitor_snapshot.h"
#include "app/save_stats.h"
#include "app/save_status.h"
#include "net/http_server.h"
#include "protocol/messages/login_messages.h"

class TGameWorld;
class TSettings;
struct TServiceSet;

// What the monitor reads; every object outlives it.
struct TMonitorSources {
  TGameWorld& World;
  TServiceSet& Services;
  const TSettings& Settings;
  const TFrameStats& Frames;
  const TSaveStats& Saves;
  const TSaveStatus& SaveStatus;
  // The live worlds of a shared account store, as last seen; none: this world alone.
  std::function<std::vector<TListedWorld>()> Worlds;
};

class TServerMonitor {
 public:
  // How many characters the status page ranks.
  static constexpr size_t kTopCharacters = 10;

  TServerMonitor(asio::io_context& io, TMonitorSources sources);

  // Listens on MetricsAddress:MetricsPort; throws std::runtime_error when it cannot.
  void Open() { FHttp.Open(); }
  void Close() { FHttp.Close(); }

  TMonitorSnapshot Snapshot() const;
  THttpAnswer Answer(const std::string& path) const;

 private:
  TMonitorSources FSources;
  std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
  THttpServer FHttp;
};

// The resident memory of this process (from /proc/self/statm); 0 when it cannot be read.
uint64_t ResidentBytes();
