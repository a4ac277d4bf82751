// morvane-bots: load bots for a server on this machine. N bots register, create a character,
// join, enter the school and community services, then walk at random inside an area, chat and
// ask the server clock until the time is up; the program then reports messages per second,
// latency percentiles and errors, and (given the server's process ID) its CPU and memory.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bot.h"
#include "bot_loop.h"
#include "data/map_db.h"
#include "episode_party.h"
#include "episode_plans.h"
#include "hostile.h"
#include "protocol/pcap_capture.h"

namespace {

// Upper bounds used when parsing --bots and --seconds.
constexpr int kMaxBots = 5000;
constexpr int kMaxSeconds = 3600;

constexpr const char* kUsage =
    "Usage: morvane-bots --root DIR [options]\n"
    "\n"
    "  --root DIR        the server's root (its db/map.db gives the walk grid)\n"
    "  --port N[,N...]   the login service's port on 127.0.0.1 (default 10000); with the ports of\n"
    "                    several worlds on one store, the walking bots spread over them in pairs\n"
    "                    (episode parties and hostile clients use the first)\n"
    "  --bots N          number of bots, 1..5000 (default 10)\n"
    "  --seconds N       length of the run after set-up, 1..3600 (default 30)\n"
    "  --map CODE        the field's map (default SF_KIRIYAMA)\n"
    "  --field ID        the field's ID (default 90)\n"
    "  --area X,Y,W,H    the cells the bots walk in (default the whole map)\n"
    "  --spread          each bot first moves to a random cell of the area (/goto)\n"
    "  --hunt            walk to the monsters in sight and attack them; revive after death\n"
    "  --episode         parties of --party bots go into episode 41 over and over: gate, room,\n"
    "                    start, the attraction service, a stay (or --play), back; reports rooms\n"
    "                    per minute and errors\n"
    "  --episode-id N    the episode they go into instead (44, 61, 69, 80: the town's second gate)\n"
    "  --teams N         teams of their rooms, 1..2 (default 1; 2 for the schoolyard match 69)\n"
    "  --party N         bots in a party, 1..4 (default 4)\n"
    "  --stay-ms N       how long a party stays in its episode, 0 (leave at the start) ..600000\n"
    "                    (default 5000)\n"
    "  --play            instead of staying, every member plays the episode to its result (41, 44,\n"
    "                    61, 69, 80): answers the dialogs, talks, walks, warps, pushes and carries\n"
    "                    where the episode needs it, fights by attack requests and revives; then\n"
    "                    back to school and again. Reports per episode the rounds cleared and\n"
    "                    failed, seconds to the result, kills and deaths; a round without a result\n"
    "                    after --round-s seconds is an error with the step it was stuck at\n"
    "  --round-s N       that limit, 60..3600 (default 600)\n"
    "  --trade           bots stand in pairs and hand a strawberry milk back and forth in trades\n"
    "  --move-ms N       one step every N ms (default 400)\n"
    "  --chat-ms N       one chat line every N ms (default 5000)\n"
    "  --threads N       threads driving the bots (default 2)\n"
    "  --setup-threads N threads logging the bots in (default 8)\n"
    "  --prefix TEXT     account and character names (default: random); existing accounts of\n"
    "                    an earlier run with the same prefix are logged in to\n"
    "  --capture FILE    write every bot's traffic to FILE as a pcap capture (for Wireshark and\n"
    "                    its morvane dissector, `make dissector`); meant for a few bots\n"
    "  --server-pid PID  sample this process's CPU time and memory during the run\n"
    "  --hostile N       soak mode: N hostile clients (from 127.0.0.2...) run beside the bots: random\n"
    "                    bytes, mutated requests, floods and silent half-open connections\n"
    "  --hostile-ports P the ports they attack, comma-separated (default the login port and\n"
    "                    the next four: the default layout of login, school, attraction, community)\n";

// SIGINT or SIGTERM ends the run early; the figures so far are still printed.
std::atomic<bool> gInterrupted{false};
// Only sets the atomic flag. The main thread's wait loop polls it every 100 ms, then stops the bot
// loops and reports as usual.
extern "C" void OnInterrupt(int) { gInterrupted = true; }

// A process's user plus system CPU time, and its resident set size, read from /proc.
struct TProcSample {
  double CpuSeconds = 0;
  long RssKiB = 0;
};

// A file that can't be opened or read leaves its part of the sample at zero.
TProcSample SampleProcess(pid_t pid) {
  TProcSample sample;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (std::getline(stat, line)) {
    // Fields after the command name in parentheses; utime and stime are the 14th and 15th.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    // Counting starts at 3 because fields 1 and 2 were cut off, and it stops once field 15 is
    // read.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoul(field);
      if (i == 15) stime = std::stoul(field);
    }
    // Ticks become seconds through the clock rate: for example, 250 ticks at 100 per second is 2.5
    // s.
    sample.CpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) sample.RssKiB = std::stol(line.substr(6));
  return sample;
}

// CPU used by every thread of this process, user plus system, with seconds and microseconds
// combined.
double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// "b" plus three letters, taken as base-24 digits of pid XOR time. Two runs started in the same
// second with the same pid get the same prefix.
std::string RandomPrefix() {
  static const char kChars[] = "abcdefghijkmnpqrstuvwxyz";
  std::string prefix = "b";
  uint32_t seed = uint32_t(getpid()) ^ uint32_t(time(nullptr));
  for (int i = 0; i < 3; ++i) {
    prefix += kChars[seed % 24];
    seed /= 24;
  }
  return prefix;
}

// Rejects empty text, trailing characters such as the 'x' of "12x", and values outside [min, max].
// On failure `value` is left unchanged.
bool ParseInt(const char* text, int min, int max, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < min || v > max) return false;
  value = int(v);
  return true;
}

// A comma-separated list of ports, added to `ports`.
bool ParsePorts(const char* text, std::vector<uint16_t>& ports) {
  std::stringstream list(text);
  std::string item;
  // An empty item, as in "10000,,10002", fails ParseInt. Repeating the option keeps adding to the
  // same list.
  while (std::getline(list, item, ',')) {
    int port = 0;
    if (!ParseInt(item.c_str(), 1, 65535, port)) return false;
    ports.push_back(uint16_t(port));
  }
  return !ports.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, mapCode = "SF_KIRIYAMA";
  std::vector<uint16_t> loginPorts;
  int botCount = 10, seconds = 30, moveMs = 400, chatMs = 5000, threads = 2, setupThreads = 8;
  int field = 90, serverPid = 0, hostileCount = 0;
  std::vector<uint16_t> hostilePorts;
  int area[4] = {0, 0, 0, 0};
  bool hasArea = false, spread = false, hunt = false, episode = false, trade = false;
  int partySize = 4, stayMs = 5000, episodeID = 41, teams = 1, roundSeconds = 600;
  bool play = false;
  std::string prefix = RandomPrefix();
  std::string capturePath;

  // Flags `continue`, so they consume one argument. Valued options reach the ++i at the bottom,
  // which skips their value.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--spread") {
      spread = true;
      continue;
    } else if (arg == "--trade") {
      trade = true;
      continue;
    } else if (arg == "--hunt") {
      hunt = true;
      continue;
    } else if (arg == "--episode") {
      episode = true;
      continue;
    } else if (arg == "--play") {
      play = true;
      continue;
    } else if (!value) {
      ok = false;
    } else if (arg == "--root") root = value;
    else if (arg == "--map") mapCode = value;
    else if (arg == "--prefix") prefix = value;
    else if (arg == "--capture") capturePath = value;
    else if (arg == "--port") ok = ParsePorts(value, loginPorts);
    else if (arg == "--bots") ok = ParseInt(value, 1, kMaxBots, botCount);
    else if (arg == "--party") ok = ParseInt(value, 1, 4, partySize);
    else if (arg == "--stay-ms") ok = ParseInt(value, 0, 600000, stayMs);
    else if (arg == "--round-s") ok = ParseInt(value, 60, 3600, roundSeconds);
    else if (arg == "--episode-id") ok = ParseInt(value, 1, 1000000, episodeID);
    else if (arg == "--teams") ok = ParseInt(value, 1, 2, teams);
    else if (arg == "--seconds") ok = ParseInt(value, 1, kMaxSeconds, seconds);
    else if (arg == "--field") ok = ParseInt(value, 0, 1 << 30, field);
    else if (arg == "--move-ms") ok = ParseInt(value, 50, 60000, moveMs);
    else if (arg == "--chat-ms") ok = ParseInt(value, 100, 600000, chatMs);
    else if (arg == "--threads") ok = ParseInt(value, 1, 16, threads);
    else if (arg == "--setup-threads") ok = ParseInt(value, 1, 64, setupThreads);
    else if (arg == "--server-pid") ok = ParseInt(value, 1, 1 << 30, serverPid);
    else if (arg == "--hostile") ok = ParseInt(value, 0, 64, hostileCount);
    else if (arg == "--hostile-ports") ok = ParsePorts(value, hostilePorts);
    else if (arg == "--area") {
      // Needs four comma-separated integers with a positive width and height. On failure the
      // program exits below, so hasArea is never used.
      ok = std::sscanf(value, "%d,%d,%d,%d", &area[0], &area[1], &area[2], &area[3]) == 4 && area[2] > 0 && area[3] > 0;
      hasArea = true;
    } else ok = false;
    if (!ok) {
      std::fprintf(stderr, "morvane-bots: bad or incomplete option '%s'\n\n%s", argv[i], kUsage);
      return 2;
    }
    ++i;
  }
  if (root.empty()) {
    std::fprintf(stderr, "morvane-bots: --root is required\n\n%s", kUsage);
    return 2;
  }
  // Without --port, the single default login port 10000 is used.
  if (loginPorts.empty()) loginPorts.push_back(10000);
  TMapDB maps;
  std::unique_ptr<TPcapCapture> capture;
  try {
    if (!capturePath.empty()) capture = std::make_unique<TPcapCapture>(capturePath);
    // Failing to open the capture file or to load the map database ends the program with 1. The
    // database is only read when bots walk or play, not for episode parties that just stay.
    if (!episode || play) maps.LoadData(std::filesystem::path(root) / "db" / "map.db");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvane-bots: %s\n", e.what());
    return 1;
  }
  if (episode) {
    // --play works only for episodes that have a plan. PlannedEpisodes lists them in the message.
    if (play && !FindPlan(episodeID)) {
      std::fprintf(stderr, "morvane-bots: no way to play episode %d (these are played: %s)\n", episodeID,
                   PlannedEpisodes().c_str());
      return 2;
    }
    TEpisodePartyConfig party;
    party.Play = play;
    party.Maps = &maps;
    party.RoundLimit = std::chrono::seconds(roundSeconds);
    party.LoginPort = loginPorts.front();
    party.Capture = capture.get();
    party.Prefix = prefix;
    party.Size = partySize;
    party.Stay = std::chrono::milliseconds(stayMs);
    party.EpisodeID = episodeID;
    party.Teams = uint8_t(teams);
    std::function<long()> resident;
    // Captures the pid by value, so the sampler can be called after main's loop variables are
    // gone.
    if (serverPid) resident = [serverPid] { return SampleProcess(serverPid).RssKiB; };
    // Party count is botCount / partySize, at least 1. For example, 10 bots in parties of 4 make 2
    // parties (8 bots), and 3 bots make 1 party of 4. Episode mode returns here, so the walking
    // bots and hostile clients below never run.
    return RunEpisodeBots(party, std::max(1, botCount / partySize), seconds, resident);
  }
  // Null when the code names no map in the database.
  const TMapData* map = maps.GetMap(mapCode);
  if (!map) {
    std::fprintf(stderr, "morvane-bots: no map %s in %s/db/map.db\n", mapCode.c_str(), root.c_str());
    return 1;
  }

  TBotConfig config;
  config.Host = "127.0.0.1";  // loopback only
  config.LoginPorts = loginPorts;
  config.Capture = capture.get();
  config.Prefix = prefix;
  config.Map = map;
  config.FieldID = field;
  config.Spread = spread;
  config.Hunt = hunt;
  config.Trade = trade;
  // Without --area the bots walk the whole map, from (0, 0) to its width and height.
  config.AreaLeft = hasArea ? area[0] : 0;
  config.AreaTop = hasArea ? area[1] : 0;
  config.AreaWidth = hasArea ? area[2] : map->Width();
  config.AreaHeight = hasArea ? area[3] : map->Height();
  config.MoveEvery = std::chrono::milliseconds(moveMs);
  config.ChatEvery = std::chrono::milliseconds(chatMs);

  // Set-up: every bot logs in and enters, a few at a time.
  std::vector<std::unique_ptr<TBot>> bots;
  for (int i = 0; i < botCount; ++i) bots.push_back(std::make_unique<TBot>(config, i));
  // One stats object per set-up thread, so no two threads write the same TBotStats. They are
  // merged after the join.
  std::vector<TBotStats> setupStats(static_cast<size_t>(setupThreads));
  std::atomic<int> next{0};
  auto setupStart = TBotClock::now();
  {
    std::vector<std::thread> workers;
    for (int t = 0; t < setupThreads; ++t)
      workers.emplace_back([&, t] {
        // Each worker claims the next bot index with an atomic post-increment until it passes
        // botCount, so every bot is set up by exactly one thread.
        for (int i = next++; i < botCount; i = next++) bots[size_t(i)]->SetUp(setupStats[size_t(t)]);
      });
    for (auto& w : workers) w.join();
  }
  double setupSeconds = std::chrono::duration<double>(TBotClock::now() - setupStart).count();
  TBotStats setup;
  for (const TBotStats& s : setupStats) setup.Merge(s);

  // Trading pairs: bots 2k and 2k+1, when both entered; 2k gives first.
  if (trade)
    for (size_t i = 0; i + 1 < bots.size(); i += 2)
      if (bots[i]->Alive() && bots[i + 1]->Alive()) {
        bots[i]->SetPartner(bots[i + 1]->CharaID(), true);
        bots[i + 1]->SetPartner(bots[i]->CharaID(), false);
      }

  // The run: the entered bots shared among the threads.
  std::vector<std::vector<TBot*>> shares(static_cast<size_t>(threads));
  int entered = 0;
  for (auto& bot : bots)
    if (bot->Alive()) shares[size_t(entered++ % threads)].push_back(bot.get());
  std::vector<std::unique_ptr<TBotLoop>> loops;
  for (auto& share : shares) loops.push_back(std::make_unique<TBotLoop>(share));

  std::atomic<bool> stop{false};
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // The baseline is taken just before the clock starts, so the CPU and memory figures cover only
  // the run.
  TProcSample before = serverPid ? SampleProcess(serverPid) : TProcSample{};
  long maxRss = before.RssKiB;
  auto start = TBotClock::now();
  double ownCpuBefore = OwnCpuSeconds();
  auto until = start + std::chrono::seconds(seconds);
  std::vector<std::thread> runners;
  // Each runner holds a raw pointer to its loop. The loops outlive the threads because every
  // thread is joined before `loops` goes out of scope.
  for (auto& loop : loops) runners.emplace_back([&, l = loop.get()] { l->Run(until, stop); });
  THostileCounts hostile;
  if (hostilePorts.empty())
    for (int p : {0, 2, 3, 4}) hostilePorts.push_back(uint16_t(loginPorts.front() + p));
  for (int h = 0; h < hostileCount; ++h) {
    THostileConfig hc;
    hc.Ports = hostilePorts;
    hc.SourceAddress = "127.0.0." + std::to_string(2 + h % 200);
    hc.Seed = unsigned(h + 1);
    // The config is copied into the thread. The counts are shared by reference and read through
    // .load() at the end.
    runners.emplace_back([hc, until, &hostile] { RunHostile(hc, until, hostile); });
  }
  // Sampling the server every 100 ms gives the peak resident memory, which can lie between the
  // start and end figures.
  while (TBotClock::now() < until && !gInterrupted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (serverPid) maxRss = std::max(maxRss, SampleProcess(serverPid).RssKiB);
  }
  stop = true;  // the hostile clients keep to their end time
  // Hostile threads run to `until` even after an interrupt, so this join can last until then.
  for (auto& r : runners) r.join();
  // Measured after the join, so the rate divisor includes the time the loops took to stop.
  double runSeconds = std::chrono::duration<double>(TBotClock::now() - start).count();
  TProcSample after = serverPid ? SampleProcess(serverPid) : TProcSample{};
  double ownCpu = OwnCpuSeconds() - ownCpuBefore;

  TBotStats run;
  // Each loop's stats are read only after its thread has joined.
  for (auto& loop : loops) run.Merge(loop->Stats());
  int aliveAtEnd = 0;
  for (auto& bot : bots) aliveAtEnd += bot->Alive() ? 1 : 0;

  std::printf("bots: %d requested, %d entered in %.1f s, %d still connected at the end\n", botCount, entered,
              setupSeconds, aliveAtEnd);
  std::printf("run: %.1f s, one step every %d ms, one chat line every %d ms\n", runSeconds, moveMs, chatMs);
  std::printf("sent: %llu frames (%.0f/s)\n", (unsigned long long)run.FramesSent, double(run.FramesSent) / runSeconds);
  std::printf("received: %llu frames (%.0f/s), %.1f MiB\n", (unsigned long long)run.FramesReceived,
              double(run.FramesReceived) / runSeconds, double(run.BytesReceived) / 1048576.0);
  // Only message IDs that were received at least once are printed.
  for (size_t id = 0; id < run.ReceivedByID.size(); ++id)
    if (uint64_t n = run.ReceivedByID[id]) std::printf("  %5u: %llu (%.0f/s)\n", unsigned(id), (unsigned long long)n, double(n) / runSeconds);
  // The reference is non-const because Percentile sorts the samples in place.
  auto printLatency = [](const char* name, TLatencySamples& s) {
    std::printf("%s ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f (%zu samples)\n", name, s.Percentile(0.5),
                s.Percentile(0.9), s.Percentile(0.99), s.Max(), s.Count());
  };
  if (hunt)
    std::printf("hunting: %llu attacks, %llu kills (%.2f/s), %llu deaths, %llu experience\n",
                (unsigned long long)run.Attacks, (unsigned long long)run.Kills, double(run.Kills) / runSeconds,
                (unsigned long long)run.Deaths, (unsigned long long)run.Experience);
  if (trade)
    std::printf("trading: %llu trades completed, %llu refused or timed out\n", (unsigned long long)run.Trades,
                (unsigned long long)run.TradeFailures);
  printLatency("clock round trip", run.TimeRoundTrip);
  printLatency("chat delivery", run.ChatDelivery);
  std::printf("errors: %llu in set-up, %llu in the run\n", (unsigned long long)setup.ErrorCount(),
              (unsigned long long)run.ErrorCount());
  for (const auto& [kind, n] : setup.Errors) std::printf("  %s: %llu\n", kind.c_str(), (unsigned long long)n);
  for (const auto& [kind, n] : run.Errors) std::printf("  %s: %llu\n", kind.c_str(), (unsigned long long)n);
  if (serverPid)
    std::printf("server: %.0f%% of one core during the run, resident memory %.1f MiB at the end, %.1f MiB at most\n",
                100.0 * (after.CpuSeconds - before.CpuSeconds) / runSeconds, double(after.RssKiB) / 1024.0,
                double(maxRss) / 1024.0);
  // Counts every thread of this process, including the hostile clients and the sampling loop.
  std::printf("bots: %.0f%% of one core during the run\n", 100.0 * ownCpu / runSeconds);
  if (hostileCount)
    std::printf("hostile: %d clients, %llu frames on %llu connections, %llu closed or refused by the server\n",
                hostileCount, (unsigned long long)hostile.Frames.load(), (unsigned long long)hostile.Connections.load(),
                (unsigned long long)hostile.Refused.load());
  if (serverPid)
    std::printf("server memory: %.1f MiB at the start of the run, %.1f MiB at the end\n", double(before.RssKiB) / 1024.0,
                double(after.RssKiB) / 1024.0);
  // Exit code 1 when any error was counted in set-up or in the run. Option errors already returned
  // 2 and load failures 1.
  return setup.ErrorCount() + run.ErrorCount() == 0 ? 0 : 1;
}
