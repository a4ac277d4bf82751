// Entry point of the server: reads the command line and runs the main object, which makes and
// wires everything else.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/morvane.h"
#include "app/program_dir.h"
#include "base/log.h"
#include "net/net_context.h"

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
  auto morvane = std::make_unique<TMorvane>(root, echoUrl);
  try {
    morvane->Initialize();
    morvane->Run();
  } catch (const std::exception& e) {
    Fatal(e.what());
  }
  morvane.reset();
  return 0;
}
