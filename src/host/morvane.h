// TMorvane: the main object of the server process: start-up, settings and save files, the
// process-wide counters, the five services, the world clock, the frame loop, periodic saving and
// the orderly shutdown. One instance, made by the entry point and reachable through Morvane().
// The global lock (Enter/Leave, re-entrant) guards the whole world; the frame loop runs on the
// main thread, stop requests on the signal watcher's thread, handlers on the net threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "host/frame_times.h"
#include "host/global_lock.h"
#include "host/settings.h"
#include "host/tel_numbers.h"
#include "host/world_clock.h"
#include "net/kel_packet.h"

class IGameWorld;
class TCommandList;
class TConnection;
class TFortuneList;
class TNetPool;
class TServerBase;
class TSignalWatcher;
struct TNetContext;

// The five services, in the order they are created, opened and closed.
struct TServerSet {
  std::unique_ptr<TServerBase> Admin, Login, School, Attraction, Comm;
};

// What the entry point plugs into the host: the game world and the game-side factories, so that
// the host itself includes no game code.
struct THostWiring {
  std::unique_ptr<IGameWorld> World;
  std::function<TServerSet(const TSettings& settings, TNetContext& context)> CreateServers;
  // The world-time notice sent to the school service when the clock changes.
  std::function<IKelPacket(uint8_t clock)> WorldTimeNotice;
  // The address-echo service asked when "GlobalIP" is "auto".
  std::string IpEchoUrl;
};

class TMorvane {
 public:
  static constexpr const char* kProgramName = "Morvane";
  static constexpr int kBuildNumber = 150830;
  static constexpr uint32_t kFrameBudget = 33;          // ms: about 30 frames a second
  static constexpr int kWarmUpPasses = 1800;            // one minute of world time
  static constexpr uint32_t kWorldClockStep = 900000;   // ms: a quarter of the day every 15 minutes
  static constexpr int kGaugeFrames = 10;               // frames averaged by the title gauge

  explicit TMorvane(THostWiring wiring);
  // The shutdown: closes the services, saves, frees the world. Only after Run returned.
  ~TMorvane();
  TMorvane(const TMorvane&) = delete;
  TMorvane& operator=(const TMorvane&) = delete;

  // The start-up sequence; any failure is fatal (exit code 1).
  void Initialize();
  // Opens the services, warms the world up and runs the frame loop until Terminate.
  void Run();
  void Terminate() { FTerminated = true; }

  void Enter() { FLock.lock(); }
  void Leave() { FLock.unlock(); }
  TGlobalLock& Lock() { return FLock; }

  TSettings& Settings() { return FSettings; }
  IGameWorld& World() { return *FWiring.World; }
  TCommandList& CommandList() { return *FCommandList; }
  TFortuneList& FortuneList() { return *FFortuneList; }
  TServerBase* AdminServer() const { return FServers.Admin.get(); }
  TServerBase* LoginServer() const { return FServers.Login.get(); }
  TServerBase* SchoolServer() const { return FServers.School.get(); }
  TServerBase* AttractionServer() const { return FServers.Attraction.get(); }
  TServerBase* CommServer() const { return FServers.Comm.get(); }

  // The world clock, 0..3. Setting a value above 3 sets 0; a change restarts the 15 minutes and
  // sends the world-time notice to every school connection. Under the global lock.
  uint8_t WorldTime() const { return FWorldClock.Phase(); }
  void SetWorldTime(uint8_t value);
  uint32_t SaveInterval() const { return FSettings.SaveInterval; }
  void SetSaveInterval(uint32_t ms) { FSettings.SetSaveInterval(ms); }
  // Connections open on the community service.
  int PlayerCount() const;

  // To every school and then every attraction connection except `excluded` (a character's
  // connection; null excludes none). Under the global lock.
  void BroadcastPacket(const IKelPacket& packet, const TConnection* excluded = nullptr);

  // Writes every changed account unless "NoSave" is on. Called WITHOUT the global lock: the
  // save takes it itself, briefly.
  void SaveAllAccounts();
  // Reads save/Cmd.txt, db/kuji.txt, save/TelNumber.txt and the settings file, then SaveConfig.
  void LoadConfig();
  // Writes save/Cmd.txt (when missing), save/TelNumber.txt and the settings file.
  void SaveConfig();

  // Process-wide counters: each returns its value and adds one. Under the global lock.
  uint32_t NextCharaID() { return FNextCharaID++; }
  uint64_t NextBeItemSerial() { return FNextBeItemSerial++; }
  uint64_t NextStarBeItemSerial() { return FNextStarBeItemSerial++; }
  uint32_t NextRoomSerial() { return FNextRoomSerial++; }
  // A phone number ending in `ending` never issued before, also across a crash: the counters
  // file is rewritten before the number is given. Throws for an ending above 9999, or when the
  // counters file cannot be written (then no number is used up).
  uint32_t IssueTelNumber(uint16_t ending);

  std::filesystem::path SettingsFile() const;

 private:
  void OnStopSignal();
  void WarmUp();
  void Frame(uint32_t& gaugeSum, int& gaugeCount);
  // Starts the periodic save when it is due and none is running; takes the result of one that
  // has finished. wait: block until the running one has finished.
  void PeriodicSave(bool wait);
  void UpdateFields(bool warmUp);
  std::string Title(const std::string& suffix = "") const;

  THostWiring FWiring;
  TGlobalLock FLock;
  std::atomic<bool> FTerminated{false};
  bool FInitialized = false;
  TSettings FSettings;
  TTelNumbers FTelNumbers;
  std::unique_ptr<TCommandList> FCommandList;
  std::unique_ptr<TFortuneList> FFortuneList;
  std::unique_ptr<TNetPool> FNetPool;
  std::unique_ptr<TNetContext> FNetContext;
  TServerSet FServers;
  std::unique_ptr<TSignalWatcher> FSignalWatcher;

  TWorldClock FWorldClock;
  uint32_t FSaveTimeBasis = 0;
  // The periodic save in flight: it runs beside the frame loop, which goes on meanwhile.
  std::future<void> FPeriodicSave;
  uint32_t FLongestFrame = 0;  // ms, of the frame loop since Run began
  // The frame times of each minute, logged for tuning.
  static constexpr uint32_t kFrameTimesPeriod = 60000;
  TFrameTimes FFrameTimes;
  uint32_t FFrameTimesBasis = 0;

  uint32_t FNextCharaID = 256;
  uint64_t FNextBeItemSerial = 1;
  uint64_t FNextStarBeItemSerial = 256;
  uint32_t FNextRoomSerial = 1;
};

// The one main object of the process.
TMorvane& Morvane();
