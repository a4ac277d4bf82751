// TBenchServer: the real morvane started for one benchmark measurement on a fresh temporary
// root laid out from the sample world, with free ports and NoSave on, on the embedded account
// store or (given its URI, schema migrated) as world 1 of a shared store; Stop ends it and answers
// its longest frame. One measurement thread uses an instance.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "client/loopback.h"

struct TBenchServer {
  std::string Root;
  uint16_t Login = 0;
  pid_t Pid = -1;

  explicit TBenchServer(const std::string& sharedStore = "") {
    char pattern[] = "/tmp/morvane-bench-XXXXXX";
    Root = mkdtemp(pattern);
    std::system((std::string(SOURCE_DIR) + "/tools/prepare_root.sh " + TOOLS_BIN_DIR + " " + Root + " >/dev/null").c_str());
    Login = FreeLoopbackPort();
    std::ofstream(Root + "/morvane.ini") << "[Server]\r\nNoSave=1\r\nAdminPort=" << FreeLoopbackPort()
                                         << "\r\nLoginPort=" << Login << "\r\nSchoolPort=" << FreeLoopbackPort()
                                         << "\r\nAttractionPort=" << FreeLoopbackPort()
                                         << "\r\nCommPort=" << FreeLoopbackPort() << "\r\n";
    if (!sharedStore.empty())
      std::ofstream(Root + "/morvane.ini", std::ios::app) << "AccountStore=" << sharedStore << "\r\nWorldID=1\r\n";
    Pid = fork();
    if (Pid == 0) {
      if (chdir(Root.c_str()) != 0) _exit(127);
      int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      execl(MORVANE_BIN, MORVANE_BIN, "--root", Root.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 600; ++tries) {
      int s = ConnectLoopback(Login);
      if (s >= 0) {
        close(s);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Stops the server and answers its longest frame in ms (-1 when not reported).
  int Stop() {
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    std::ifstream in(Root + "/stdout.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::system(("rm -rf " + Root).c_str());
    const std::string marker = "最長フレーム ";
    size_t at = text.rfind(marker);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + marker.size());
  }
};
