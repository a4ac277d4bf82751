// TMorvane: the main object of the server process and its composition root: it owns the global
// lock, the settings and save files, the game world, the command and fortune lists, the five
// services, and runs the start-up sequence, the frame loop, periodic saving and the orderly
// shutdown. One instance, made by the entry point; nothing reaches it from elsewhere: every part
// receives what it uses when it is made.
// Time is the clock the entry point hands in: the frame loop, the periodic save and the world's
// timers all read it. The frame loop runs on the main thread, stop requests on the signal watcher's thread, handlers
// on the net threads; the global lock is taken by the frame loop, the save and the shutdown here,
// and by the net layer around each connect, frame and close.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/frame_stats.h"
#include "app/frame_times.h"
#include "app/service_notifier.h"
#include "app/save_stats.h"
#include "app/periodic_backup.h"
#include "app/save_status.h"
#include "app/tel_numbers.h"
#include "base/clock.h"
#include "base/global_lock.h"
#include "base/settings.h"
#include "services/service_set.h"

class TCommandList;
class TFortuneList;
class TFrameCapture;
class TGameWorld;
class TNetPool;
class TServerMonitor;
class TSignalWatcher;
class TWorldRegistry;
struct TAdvertisedAddresses;
struct TNetContext;
struct TServiceDeps;

class TMorvane {
 public:
  static constexpr uint32_t kFrameBudget = TFrameStats::kBudgetMicros / 1000;  // ms: about 30 frames a second
  static constexpr int kWarmUpPasses = 1800;            // one minute of world time
  static constexpr int kGaugeFrames = 10;               // frames averaged by the title gauge
  // A failed periodic save is tried again after this pause (ms), not at every frame: a full disk
  // stays full for a while, and each pass would add its error line.
  static constexpr uint32_t kSaveRetryPause = 10000;
  // The final save is tried this often, the pauses between (ms) doubling from the first; all of
  // it stays well within the stop timeout of a service manager (90 s).
  static constexpr int kFinalSaveAttempts = 5;
  static constexpr uint32_t kFinalSavePause = 1000;
  // The exit code of a stop whose final save failed (EX_IOERR): changes were lost.
  static constexpr int kExitNotSaved = 74;

  // A server on the program directory `root` (db/, score/, save/, morvane.ini); ipEchoUrl is the
  // address-echo service asked when "GlobalIP" is "auto". `clock` outlives the server.
  TMorvane(std::filesystem::path root, std::string ipEchoUrl, const IClock& clock);
  // Shutdown if it was not called, then frees the world. Only after Run returned.
  ~TMorvane();
  TMorvane(const TMorvane&) = delete;
  TMorvane& operator=(const TMorvane&) = delete;

  // The start-up sequence; any failure is fatal (exit code 1).
  void Initialize();
  // Opens the services, warms the world up and runs the frame loop until Terminate.
  void Run();
  void Terminate() { FTerminated = true; }
  // The orderly stop, once Run has returned: closes the services, makes the final save (tried
  // again a few times when it fails) and writes the settings. False when something could not be
  // written; the log says what (for accounts: how many, and which).
  bool Shutdown();

  // Whether the last periodic save failed, since when and why.
  const TSaveStatus& SaveStatus() const { return FSaveStatus; }

  TGlobalLock& Lock() { return FLock; }
  TSettings& Settings() { return FSettings; }

  // Writes every changed account unless "NoSave" is on, and counts the pass among the save
  // figures. Called without the global lock: the save takes it itself, briefly.
  void SaveAllAccounts();
  // Reads save/Cmd.txt, db/kuji.txt, save/TelNumber.txt and the settings file, then SaveConfig.
  void LoadConfig();
  // Writes save/Cmd.txt (when missing), save/TelNumber.txt and the settings file.
  void SaveConfig();

  std::filesystem::path SettingsFile() const;

 private:
  void OnStopSignal();
  void WarmUp();
  void Frame(uint32_t& gaugeSum, int& gaugeCount);
  // Starts the periodic save when it is due and none is running; takes the result of one that
  // has finished. wait: block until the running one has finished.
  void PeriodicSave(bool wait);
  // The save of the stop; false when it failed at every attempt.
  bool FinalSave();
  // Starts the periodic copies of the store when the settings ask for them.
  void StartBackups();
  void UpdateFields(bool warmUp);
  // Claims this world's entry among the worlds of a shared account store; throws when a live
  // world has its WorldID. The addresses are the ones this world's clients are sent to.
  void RegisterWorld(const TAdvertisedAddresses& addresses);
  void CreateServers();
  std::string Title(const std::string& suffix = "") const;

  std::filesystem::path FRoot;
  std::string FIpEchoUrl;
  const IClock& FClock;
  TGlobalLock FLock;
  std::atomic<bool> FTerminated{false};
  bool FInitialized = false;
  TSettings FSettings;
  TTelNumbers FTelNumbers;
  std::unique_ptr<TGameWorld> FWorld;
  std::unique_ptr<TCommandList> FCommandList;
  std::unique_ptr<TFortuneList> FFortuneList;
  std::unique_ptr<TServiceDeps> FServiceDeps;
  std::unique_ptr<TNetPool> FNetPool;
  std::unique_ptr<TFrameCapture> FFrameCapture;  // only while CaptureAccounts lists an account
  std::unique_ptr<TNetContext> FNetContext;
  TServiceSet FServers;
  // The monitoring endpoint; none while "MetricsPort" is 0.
  std::unique_ptr<TServerMonitor> FMonitor;
  std::unique_ptr<TSignalWatcher> FSignalWatcher;
  TServiceNotifier FNotifier;
  // This world's entry among the worlds of a shared account store; none with the embedded one.
  std::unique_ptr<TWorldRegistry> FRegistry;

  uint32_t FSaveTimeBasis = 0;
  // The periodic save in flight: it runs beside the frame loop, which goes on meanwhile.
  std::future<void> FPeriodicSave;
  TSaveStatus FSaveStatus;
  std::unique_ptr<TPeriodicBackup> FBackups;
  bool FShutDown = false;
  uint32_t FLongestFrame = 0;  // ms, of the frame loop since Run began
  // The frame times of each minute, logged for tuning.
  static constexpr uint32_t kFrameTimesPeriod = 60000;
  TFrameTimes FFrameTimes;
  uint32_t FFrameTimesBasis = 0;
  // What the monitoring endpoint shows of the frames and the saves.
  TFrameStats FFrameStats;
  TSaveStats FSaveStats;
};
