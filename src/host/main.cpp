// Entry point and composition root of the server: reads the command line, puts the game world,
// the five services and the world-time notice into the main object, and runs it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/log.h"
#include "host/morvane.h"
#include "host/program_dir.h"
#include "net/net_context.h"
#include "services/admin/admin_server.h"
#include "services/game/attraction_server.h"
#include "services/game/comm_server.h"
#include "services/game/packets/time_messages.h"
#include "services/game/school_server.h"
#include "services/login/login_server.h"
#include "world/game_world.h"

namespace {

constexpr const char* kUsage =
    "Usage: morvane [--root DIR] [--ip-echo-url URL]\n"
    "\n"
    "  --root DIR         run on DIR as the program directory: db/, score/, save/ and the\n"
    "                     settings file morvane.ini are taken from there (default: the\n"
    "                     folder of the program file)\n"
    "  --ip-echo-url URL  the address-echo service asked when GlobalIP is \"auto\"\n"
    "                     (default: %s)\n"
    "  --help             show this text\n"
    "\n"
    "SIGINT, SIGTERM and SIGHUP save everything and stop the server.\n";

TServerSet CreateServers(const TSettings& s, TNetContext& context) {
  TServerSet set;
  set.Admin = std::make_unique<TAdminServer>(s.AdminPort, context);
  set.Login = std::make_unique<TLoginServer>(s.LoginPort, context);
  set.School = std::make_unique<TSchoolServer>(s.SchoolPort, context);
  set.Attraction = std::make_unique<TAttractionServer>(s.AttractionPort, context);
  set.Comm = std::make_unique<TCommServer>(s.CommPort, context);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = ExecutableDir();
  std::string echoUrl = kDefaultIpEchoUrl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf(kUsage, kDefaultIpEchoUrl);
      return 0;
    }
    if ((arg == "--root" || arg == "--ip-echo-url") && i + 1 < argc) {
      if (arg == "--root") root = std::filesystem::absolute(argv[++i]);
      else echoUrl = argv[++i];
      continue;
    }
    std::fprintf(stderr, "morvane: unknown or incomplete option '%s'\n\n", argv[i]);
    std::fprintf(stderr, kUsage, kDefaultIpEchoUrl);
    return 2;
  }
  if (!std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "morvane: %s is not a directory\n", root.c_str());
    return 2;
  }
  SetProgramDir(root);

  THostWiring wiring;
  wiring.World = std::make_unique<TGameWorld>();
  wiring.CreateServers = CreateServers;
  wiring.WorldTimeNotice = [](uint8_t clock) {
    return MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, clock);
  };
  wiring.IpEchoUrl = echoUrl;

  auto morvane = std::make_unique<TMorvane>(std::move(wiring));
  try {
    morvane->Initialize();
    morvane->Run();
  } catch (const std::exception& e) {
    Fatal(e.what());
  }
  morvane.reset();
  return 0;
}
