/*
 * Runs the server process from start to stop. Initialize builds the world and loads the
 * configuration. It then resolves the advertised addresses, claims a registry entry when the
 * account store is a PostgreSQL URI, and creates the services. Run opens the services, warms the
 * world up and calls Frame until FTerminated is set. Each frame updates the fields one at a time
 * under the global lock, advances the world clock, records timings, sleeps out the rest of the
 * budget, and polls the periodic save and the backups. Saves and backups run on async threads
 * whose futures the frame loop collects; Shutdown waits for them before the final save.
 */
#include "app/morvane.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "app/console.h"
#include "app/crash_reporter.h"
#include "app/server_monitor.h"
#include "app/signal_watcher.h"
#include "base/log.h"
#include "base/thread_name.h"
#include "base/time_text.h"
#include "base/version.h"
#include "commands/command_list.h"
#include "commands/fortune_list.h"
#include "net/frame_capture.h"
#include "net/net_context.h"
#include "net/net_pool.h"
#include "net/server_base.h"
#include "places/game_world.h"
#include "services/service_deps.h"
#include "services/service_set.h"
#include "store/account_store_factory.h"
#include "store/world_registry.h"
#include "world/accounts/account_persistence.h"

namespace {

// The accounts a failed final save leaves unwritten, for its last line: the first few by ID.
std::string UnsavedAccounts(const std::vector<std::string>& ids) {
  constexpr size_t kNamed = 5;
  std::string named;
  for (size_t i = 0; i < ids.size() && i < kNamed; ++i) named += (i > 0 ? ", " : "") + ids[i];
  if (ids.size() > kNamed) named += fmt::sprintf(" ほか %d 件", int(ids.size() - kNamed));
  return fmt::sprintf("%d 件のアカウントの変更が保存されていません: %s", int(ids.size()), named);
}

}  // namespace

TMorvane::TMorvane(std::filesystem::path root, std::string ipEchoUrl, const IClock& clock)
    : FRoot(std::move(root)), FIpEchoUrl(std::move(ipEchoUrl)), FClock(clock) {}

std::filesystem::path TMorvane::SettingsFile() const { return FRoot / "morvane.ini"; }

std::string TMorvane::Title(const std::string& suffix) const {
  return fmt::sprintf("%s build %.6d%s", kProgramName, kBuildNumber, "") + suffix;
}

// The world is made before LoadConfig because the command list is built on it. The settings loaded
// there then decide the addresses, the registry, the capture and the servers made after.
void TMorvane::Initialize() {
  InstallCrashReporter();
  // Seeds std::rand from the wall clock, so its sequence differs from run to run.
  std::srand(unsigned(std::time(nullptr)));
  // A peer that vanished mid-write is an error of that write, not the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Before any other thread exists, so the stop signals reach only the watcher.
  if (!BlockStopSignals()) Fatal("Server: シグナルハンドラを設定できませんでした");
  // The callback runs on the watcher's thread, not the main one; OnStopSignal ends by setting
  // FTerminated, which the frame loop reads.
  FSignalWatcher = std::make_unique<TSignalWatcher>([this](int) { OnStopSignal(); });

  SetConsoleTitle(Title());
  PrintBanner(Title());
  LogLine("\"Morvane\" 起動中...");

  // The world's phone-number issuer goes through FTelNumbers, handing it the file the issued
  // number is saved in.
  FWorld = std::make_unique<TGameWorld>(FLock, FSettings, [this](uint16_t ending) {
    return int32_t(FTelNumbers.IssueSaved(ending, FRoot / "save" / "TelNumber.txt"));
  }, FClock);
  FFortuneList = std::make_unique<TFortuneList>();
  FCommandList = std::make_unique<TCommandList>(*FWorld, FFortuneList.get());
  LoadConfig();

  FWorld->LoadDatabase(FRoot);
  FWorld->LoadAccounts(FRoot);
  TAdvertisedAddresses addresses;
  // A failed resolution is logged and then fatal; no service is created without addresses.
  try {
    addresses = ResolveAdvertisedAddresses(FSettings.LocalIP, FSettings.GlobalIP, FIpEchoUrl);
  } catch (const std::exception& e) {
    LogError(e.what());
    Fatal("ホスト名からIPアドレスへの変換に失敗");
  }
  RegisterWorld(addresses);
  // Only with a shared store: the world holds its accounts under this world's ID, the registry's
  // epoch and LeaseTime read as seconds.
  if (FRegistry)
    FWorld->HoldAccounts({FSettings.WorldID, FRegistry->Epoch(), std::chrono::seconds(FSettings.LeaseTime)});
  FNetPool = std::make_unique<TNetPool>();
  FNetContext = std::make_unique<TNetContext>(TNetContext{FNetPool->Io(), FLock, FSettings.LocalTest, addresses});
  if (!FSettings.CaptureAccounts.empty()) {
    // An absolute CaptureFolder replaces FRoot under std::filesystem's operator/, and a relative
    // one lands under the program directory.
    std::filesystem::path folder = FSettings.CaptureFolder.empty() ? "save/capture" : FSettings.CaptureFolder;
    FFrameCapture = std::make_unique<TFrameCapture>(FSettings.CaptureAccounts, FRoot / folder);
    FNetContext->Capture = FFrameCapture.get();
  }
  CreateServers();
  FInitialized = true;
}

void TMorvane::RegisterWorld(const TAdvertisedAddresses& addresses) {
  // With the embedded store no registry is made, and later steps test FRegistry before using it.
  if (!TPgConnection::IsPgUri(FSettings.AccountStore)) return;
  const TSettings& s = FSettings;
  // The resolved addresses: another world's login service sends its players here with them.
  FRegistry = std::make_unique<TWorldRegistry>(
      s.AccountStore, TWorldRecord{s.WorldID, s.WorldName, DottedIPv4(addresses.Local), DottedIPv4(addresses.Global),
                                  s.AdminPort, s.LoginPort, s.SchoolPort, s.AttractionPort, s.CommPort});
  FRegistry->Claim();
}

void TMorvane::CreateServers() {
  FServiceDeps = std::make_unique<TServiceDeps>(TServiceDeps{*FWorld, FSettings, *FCommandList});
  if (FRegistry) {
    // Both lambdas hold a plain pointer to the registry and read its LastSeenWorlds list, so the
    // registry must outlive their callers; the destructor resets it only after Shutdown has closed
    // the monitor and the services.
    FServiceDeps->Worlds = [registry = FRegistry.get()] {
      std::vector<TListedWorld> worlds;
      for (const TWorldRecord& world : registry->LastSeenWorlds()) worlds.push_back({world.Name, world.ID});
      return worlds;
    };
    FServiceDeps->WorldByID = [registry = FRegistry.get()](int32_t id) -> std::optional<TWorldRecord> {
      for (const TWorldRecord& world : registry->LastSeenWorlds())
        if (world.ID == id) return world;
      return std::nullopt;
    };
  }
  FServers = TServiceSet::Create(*FNetContext, *FServiceDeps);
  // The monitor gets the same Worlds function as the services, which stays empty without a
  // registry.
  if (FSettings.MetricsPort != 0)
    FMonitor = std::make_unique<TServerMonitor>(
        FNetPool->Io(), TMonitorSources{*FWorld, FServers, FSettings, FFrameStats, FSaveStats, FSaveStatus,
                                  FServiceDeps->Worlds});
}

void TMorvane::Run() {
  // Once the services are open, net threads may already take FLock, so the clock reset below holds
  // it too.
  FServers.ForEach([](TServerBase& s) { s.Open(); });
  if (FMonitor) FMonitor->Open();
  {
    std::lock_guard lock(FLock);
    FWorld->ResetClock();
  }
  // The first periodic save is due one SaveInterval after this point.
  FSaveTimeBasis = FClock.Now();
  StartBackups();

  WarmUp();
  // Set after the warm-up, so its passes do not count in the first logged minute.
  FFrameTimesBasis = FClock.Now();
  LogLine("準備完了.");
  FNotifier.Ready(FServers.Comm->PlayerCount());
  if (FSettings.NoSave) LogLine("* 非保存設定です *");

  uint32_t gaugeSum = 0;
  int gaugeCount = 0;
  while (!FTerminated) Frame(gaugeSum, gaugeCount);
  // With wait set this only waits for a save in flight and collects its result; it never starts a
  // new one.
  PeriodicSave(true);
  // How long the world waited at worst (handlers hold the lock the frame needs); for tuning.
  LogFormat("Server: 最長フレーム %dms", int(FLongestFrame));
  // The frames since the last full minute, if any.
  if (FFrameTimes.Count() > 0) LogFormat("Server: %s", FormatFrameSummary(FFrameTimes.Take()));
}

void TMorvane::WarmUp() {
  const std::string text = "フィールドを初期化しています...";
  // On a terminal the percentage is rewritten in place; elsewhere only the final one is written.
  bool terminal = StdoutIsTerminal();
  LogLine(terminal ? text + "  0%" : text, false);
  int shown = 0;
  for (int pass = 1; pass <= kWarmUpPasses; ++pass) {
    UpdateFields(true);
    // The watchdog may already be counting while the world warms up.
    FNotifier.Alive();
    // With 1800 passes, pass 17 gives 0 and pass 18 gives 1, so the tail is rewritten once per
    // percent, 100 times in all.
    int percent = pass * 100 / kWarmUpPasses;
    if (percent != shown && terminal) OverwriteTail(fmt::sprintf("%3d%%", percent));
    shown = percent;
  }
  ConsoleWrite(terminal ? "\n" : "100%\n");
}

// The count is read once, so fields added during the pass wait for the next one. The lock is taken
// per field, letting net handlers run between fields. A throwing field is logged and the remaining
// fields are still updated.
void TMorvane::UpdateFields(bool warmUp) {
  int count = 0;
  {
    std::lock_guard lock(FLock);
    count = FWorld->FieldCount();
  }
  for (int i = 0; i < count; ++i) {
    std::lock_guard lock(FLock);
    try {
      FWorld->UpdateField(i, warmUp);
    } catch (const std::exception& e) {
      LogErrorFormat("Field: フレーム処理内でエラー(%s: %s)", FWorld->FieldCode(i), e.what());
    }
  }
}

// Any exception is logged and the loop goes on with the next frame; whatever the frame had not
// reached yet is skipped for that frame.
void TMorvane::Frame(uint32_t& gaugeSum, int& gaugeCount) {
  try {
    uint32_t t0 = FClock.Now();
    auto start = std::chrono::steady_clock::now();
    UpdateFields(false);
    {
      std::lock_guard lock(FLock);
      FWorld->UpdateEpisodes();
      FWorld->AdvanceClock();
    }

    // The clock is in ms and unsigned subtraction is modular, so elapsed stays right across a wrap
    // of the 32-bit value.
    uint32_t elapsed = FClock.Now() - t0;
    FLongestFrame = std::max(FLongestFrame, elapsed);
    // Microseconds from the steady clock feed the statistics; the clock's ms drive the budget and
    // the title gauge.
    auto micros = uint32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    FFrameTimes.Add(micros);
    FFrameStats.AddFrame(micros);
    if (uint32_t(FClock.Now() - FFrameTimesBasis) >= kFrameTimesPeriod) {
      TFrameSummary minute = FFrameTimes.Take();
      LogFormat("Server: %s", FormatFrameSummary(minute));
      FFrameStats.AddMinute(minute);
      FFrameTimesBasis = FClock.Now();
    }
    // For example, a 20 ms frame under a 33 ms budget would sleep 13 ms, and a frame at or over
    // the budget does not sleep.
    if (elapsed < kFrameBudget) FClock.Sleep(kFrameBudget - elapsed);

    // The gauge averages the work time without the sleep: a sum of 250 over 10 frames shows
    // 25ms/frame.
    gaugeSum += elapsed;
    if (++gaugeCount == kGaugeFrames) {
      SetConsoleTitle(Title(fmt::sprintf(" (%dms/frame)", int(gaugeSum / kGaugeFrames))));
      gaugeSum = 0;
      gaugeCount = 0;
    }

    PeriodicSave(false);
    FNotifier.Alive();
    FNotifier.Players(FServers.Comm->PlayerCount());
    if (FBackups) FBackups->Poll();
  } catch (const std::exception& e) {
    LogErrorFormat("Server: フレーム処理内でエラー(%s)", e.what());
  }
}

// First a finished or awaited save is collected: get rethrows the save thread's exception, and the
// next pause is counted from this point. Then a new save is started once the pause has passed.
void TMorvane::PeriodicSave(bool wait) {
  using namespace std::chrono_literals;
  if (FPeriodicSave.valid() && (wait || FPeriodicSave.wait_for(0s) == std::future_status::ready)) {
    FSaveTimeBasis = FClock.Now();
    try {
      FPeriodicSave.get();
      if (std::optional<TSaveStatus::TFailure> ended = FSaveStatus.Succeeded())
        LogFormat("Server: 定期保存が回復しました(%s から %d 回失敗していました)", FormatTime(ended->Since, "%Y-%m-%d %H:%M:%S", TTimeZone::Local),
                  int(ended->Passes));
    } catch (const std::exception& e) {
      FSaveStatus.Failed(e.what(), std::chrono::system_clock::now());
      LogErrorFormat("Server: 定期保存処理内でエラー(%s)", e.what());
    }
  }
  // While saves fail the pause is 10 s, so a failure at a basis of 50000 allows the next start at
  // 60000 or later.
  uint32_t pause = FSaveStatus.Failure() ? kSaveRetryPause : FSettings.SaveInterval;
  // get has emptied the future, so valid() here means a save is still running.
  if (wait || FPeriodicSave.valid() || uint32_t(FClock.Now() - FSaveTimeBasis) < pause) return;
  // The save takes the global lock itself, only while it copies and unmarks accounts; the
  // documents and the transaction are done on a thread of its own while the frames go on.
  FPeriodicSave = std::async(std::launch::async, [this] {
    NameThisThread("save");
    SaveAllAccounts();
  });
}

// Only TSavePassError is retried; any other exception ends the save at once. Pauses run 1000,
// 2000, 4000 and 8000 ms, 15 s in all, and the fifth failure logs the unsaved IDs and returns
// false.
bool TMorvane::FinalSave() {
  for (int attempt = 1;; ++attempt) {
    try {
      SaveAllAccounts();
      return true;
    } catch (const TSavePassError& e) {
      LogErrorFormat("Server: %s", e.what());
      if (attempt == kFinalSaveAttempts) {
        LogErrorFormat("Server: 最終保存に失敗しました. %s", UnsavedAccounts(e.AccountIDs()));
        return false;
      }
      uint32_t pause = kFinalSavePause << (attempt - 1);
      LogErrorFormat("Server: %d 秒後に保存をもう一度試みます(%d/%d)", int(pause / 1000), attempt + 1, kFinalSaveAttempts);
      FClock.Sleep(pause);
    } catch (const std::exception& e) {
      LogErrorFormat("Server: 最終保存に失敗しました(%s)", e.what());
      return false;
    }
  }
}

void TMorvane::StartBackups() {
  if (FSettings.BackupInterval == 0) return;
  if (TPgConnection::IsPgUri(FSettings.AccountStore)) {
    LogLine("Server: BackupInterval は組み込みのアカウントデータベースだけに使えます. PostgreSQL のストアは pg_dump でバックアップしてください");
    return;
  }
  // BackupInterval is in minutes and is widened before the multiply: 15 becomes 900000 ms.
  FBackups = std::make_unique<TPeriodicBackup>(EmbeddedStoreFile(FRoot), FRoot / "save" / "backup",
                                               uint32_t(FSettings.BackupInterval) * 60000, FSettings.BackupKeep, FClock);
}

// With NoSave on nothing is recorded. A failed pass is counted as failed and then rethrown, so
// PeriodicSave, FinalSave and OnStopSignal each still see it.
void TMorvane::SaveAllAccounts() {
  if (FSettings.NoSave) return;
  auto start = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  try {
    FWorld->SaveAllAccounts();
  } catch (...) {
    FSaveStats.Record(seconds(), true);
    throw;
  }
  FSaveStats.Record(seconds(), false);
}

void TMorvane::LoadConfig() {
  FCommandList->LoadFromFile((FRoot / "save" / "Cmd.txt"));
  FFortuneList->Load(FRoot / "db" / "kuji.txt");
  FTelNumbers.Load((FRoot / "save" / "TelNumber.txt"));
  FSettings.Load(SettingsFile());
  // Before the file is written back, so the operator's value stays there to be mended.
  if (!FSettings.Refusal().empty()) throw std::runtime_error(FSettings.Refusal());
  // Cmd.txt is written only when it is missing; the other two files are written back after every
  // load.
  SaveConfig();
}

void TMorvane::SaveConfig() {
  // The lock keeps the phone-number counters still while they are written.
  std::lock_guard lock(FLock);
  if (!std::filesystem::exists((FRoot / "save" / "Cmd.txt"))) FCommandList->SaveToFile((FRoot / "save" / "Cmd.txt"));
  FTelNumbers.Save((FRoot / "save" / "TelNumber.txt"));
  FSettings.Save(SettingsFile());
}

// Runs on the watcher's thread. Each failure is only logged, so Terminate is always reached and
// the loop ends; the final save comes later, in Shutdown.
void TMorvane::OnStopSignal() {
  FNotifier.Stopping();
  try {
    SaveAllAccounts();
  } catch (const std::exception& e) {
    LogErrorFormat("Server: %s", e.what());
  }
  try {
    SaveConfig();
  } catch (const std::exception& e) {
    LogErrorFormat("Server: %s", e.what());
  }
  Terminate();
}

bool TMorvane::Shutdown() {
  // A second call returns true without redoing any step.
  if (FShutDown) return true;
  FShutDown = true;
  // The watcher goes first, so no stop signal can start OnStopSignal while the shutdown is under
  // way.
  FSignalWatcher.reset();
  // A copy in flight is only a copy; the final save matters.
  if (FBackups) FBackups->Stop();
  if (FPeriodicSave.valid()) FPeriodicSave.wait();
  if (FMonitor) FMonitor->Close();
  // The monitor and the services are closed before the final save, so the save runs with no
  // service open.
  FServers.ForEach([](TServerBase& s) { s.Close(); });
  // If Initialize did not finish, there is no world state to save and the stop counts as written.
  if (!FInitialized) return true;
  bool written = FinalSave();
  try {
    SaveConfig();
  } catch (const std::exception& e) {
    LogErrorFormat("Server: %s", e.what());
    written = false;
  }
  // Release follows the final save, so the save still writes the accounts this world holds.
  FWorld->Release();
  return written;
}

TMorvane::~TMorvane() {
  Shutdown();
  FRegistry.reset();
  FMonitor.reset();
  FServers = {};
  // The pool is stopped after the services are dropped. The command list, the fortune list and the
  // world go last because the services were built on them.
  if (FNetPool) FNetPool->Stop();
  FCommandList.reset();
  FFortuneList.reset();
  FWorld.reset();
}
