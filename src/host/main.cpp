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

// What the admin service works on: the account list and its store, the administration password
// as the settings hold it now, and the host's lock, broadcast and player count.
TAdminServices AdminServices(TGameWorld& world, const TSettings& s, TMorvane& host) {
  TAdminServices services;
  services.Charas = &world.Charas();
  services.Lock = &host.Lock();
  services.AuthPassword = [&s] { return s.AuthPassword; };
  services.DeleteStoredAccount = [&world](const std::string& accountID) {
    return world.AccountDB().Delete(accountID);
  };
  services.BroadcastToWorld = [&host](const IKelPacket& packet) { host.BroadcastPacket(packet); };
  services.PlayerCount = [&host] { return host.PlayerCount(); };
  return services;
}

TServerSet CreateServers(TGameWorld& world, const TSettings& s, TNetContext& context, TMorvane& host) {
  TServerSet set;
  set.Admin = std::make_unique<TAdminServer>(s.AdminPort, context, AdminServices(world, s, host));
  set.Login = std::make_unique<TLoginServer>(s.LoginPort, context, world.Charas());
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
  auto world = std::make_unique<TGameWorld>();
  // The main object is made from the wiring, and it creates the services once it runs.
  TMorvane* host = nullptr;
  wiring.CreateServers = [game = world.get(), &host](const TSettings& s, TNetContext& context) {
    return CreateServers(*game, s, context, *host);
  };
  wiring.World = std::move(world);
  wiring.WorldTimeNotice = [](uint8_t clock) {
    return MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, clock);
  };
  wiring.IpEchoUrl = echoUrl;

  auto morvane = std::make_unique<TMorvane>(std::move(wiring));
  host = morvane.get();
  try {
    morvane->Initialize();
    morvane->Run();
  } catch (const std::exception& e) {
    Fatal(e.what());
  }
  morvane.reset();
  return 0;
}
