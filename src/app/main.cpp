// Entry point of the server: reads the command line, makes the clock and runs the main object,
// which makes and wires everything else. Built twice: the operator's `morvane`, always on the
// host's clock, and the test build, which alone knows --clock-rate.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/morvane.h"
#include "app/program_dir.h"
#include "app/store_tools.h"
#include "base/clock.h"
#include "base/log.h"
#include "net/net_context.h"

namespace {
// A printf format whose one conversion takes kDefaultIpEchoUrl. It goes to stdout for --help and
// to stderr after a bad option; the --clock-rate line is there only in the test build.
constexpr const char* kUsage =
    "Usage: morvane [--root DIR] [--ip-echo-url URL] [--migrate | --import-store | --backup FILE]\n"
    "\n"
    "  --root DIR         run on DIR as the program directory: db/, score/, save/ and the\n"
    "                     settings file morvane.ini are taken from there (default: the\n"
    "                     folder of the program file)\n"
    "  --ip-echo-url URL  the address-echo service asked when GlobalIP is \"auto\"\n"
    "                     (default: %s)\n"
    "  --migrate          create or upgrade the schema of the shared account store that\n"
    "                     AccountStore names, then exit\n"
    "  --import-store     copy the accounts of save/Account.db into that store, then exit\n"
    "  --backup FILE      copy save/Account.db into FILE while the server may be running,\n"
    "                     then exit (the PostgreSQL store is backed up with pg_dump)\n"
#ifdef MORVANE_TEST_CLOCK
    "  --clock-rate N     run every clock of the world N times as fast (1..1000; tests only)\n"
#endif
    "  --help             show this text\n"
    "\n"
    "SIGINT, SIGTERM and SIGHUP save everything and stop the server. A stop whose final\n"
    "save fails ends with exit code 74 and a line naming the accounts not written.\n";

#ifdef MORVANE_TEST_CLOCK
constexpr uint32_t kMaxClockRate = 1000;
#endif

// The clock of a server whose time runs `rate` times as fast; the host's for 1.
std::unique_ptr<IClock> MakeClock(uint32_t rate) {
  // Rate 1 keeps the host's steady clock rather than a rated clock at factor one.
  if (rate == 1) return std::make_unique<TSteadyClock>();
  return std::make_unique<TRatedClock>(rate);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = ExecutableDir();
  std::string echoUrl = kDefaultIpEchoUrl;
  uint32_t clockRate = 1;
  std::function<void(const std::filesystem::path&)> tool;
  // Options are read in order. A later --root, --ip-echo-url or tool option replaces an earlier
  // one, so only the last tool named runs.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf(kUsage, kDefaultIpEchoUrl);
      return 0;
    }
    // A value option given last fails the i + 1 < argc test and falls through to the
    // unknown-option error, with exit code 2.
    if ((arg == "--root" || arg == "--ip-echo-url") && i + 1 < argc) {
      if (arg == "--root") root = std::filesystem::absolute(argv[++i]);
      else echoUrl = argv[++i];
      continue;
    }
    if (arg == "--migrate" || arg == "--import-store") {
      tool = arg == "--migrate" ? MigrateAccountStore : ImportAccountStore;
      continue;
    }
    if (arg == "--backup" && i + 1 < argc) {
      // The file is made absolute now and captured, so the backup tool takes only the root, like
      // the other two tools.
      tool = [file = std::filesystem::absolute(argv[++i])](const std::filesystem::path& root) {
        BackupAccountStore(root, file);
      };
      continue;
    }
#ifdef MORVANE_TEST_CLOCK
    if (arg == "--clock-rate" && i + 1 < argc) {
      const char* text = argv[++i];
      const char* end = text + std::strlen(text);
      auto [stop, error] = std::from_chars(text, end, clockRate);
      // The whole text must parse and lie in 1..kMaxClockRate, so "10x", "0" and an empty text are
      // all refused.
      if (error == std::errc() && stop == end && clockRate >= 1 && clockRate <= kMaxClockRate) continue;
      std::fprintf(stderr, "morvane: --clock-rate takes a number from 1 to %u, not '%s'\n", kMaxClockRate, text);
      return 2;
    }
#endif
    std::fprintf(stderr, "morvane: unknown or incomplete option '%s'\n\n", argv[i]);
    std::fprintf(stderr, kUsage, kDefaultIpEchoUrl);
    return 2;
  }
  // This is checked after every option is read, so a missing root stops before any tool or server
  // work.
  if (!std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "morvane: %s is not a directory\n", root.c_str());
    return 2;
  }
  if (tool) {
    try {
      // A tool runs instead of the server.
      tool(root);
    } catch (const std::exception& e) {
      Fatal(e.what());
    }
    return 0;
  }
  std::unique_ptr<IClock> clock = MakeClock(clockRate);
  // The server is given *clock. The clock is declared first and morvane is reset before main
  // returns, so the clock outlives it.
  auto morvane = std::make_unique<TMorvane>(root, echoUrl, *clock);
  try {
    morvane->Initialize();
    morvane->Run();
  } catch (const std::exception& e) {
    Fatal(e.what());
  }
  // Shutdown's result picks the exit code: 0 when everything was written, kExitNotSaved otherwise.
  bool written = morvane->Shutdown();
  morvane.reset();
  return written ? 0 : TMorvane::kExitNotSaved;
}
