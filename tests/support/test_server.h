// TTestServer: the real `morvane` started on a temporary root with free loopback ports, for
// end-to-end tests. It lays out the root with tools/prepare_root.sh, writes morvane.ini (the
// ports plus any settings the test passes), runs the server with its standard output and error
// captured to files in the root (which is also its working directory, so error.log lands there),
// and kills it when the object goes. One test thread uses an instance.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/frame_client.h"
#include "client/loopback.h"
#include "support/temp_dir.h"

class TTestServer {
 public:
  using TSettingsMap = std::map<std::string, std::string>;
  static constexpr auto kStartTimeout = std::chrono::seconds(30);

  // Prepares the root and the settings; the ports are chosen free now. Nothing runs yet.
  explicit TTestServer(const TSettingsMap& settings = {});
  ~TTestServer();
  TTestServer(const TTestServer&) = delete;
  TTestServer& operator=(const TTestServer&) = delete;

  // Starts the server and waits until it reports "準備完了."; throws (with the server's error
  // output) when it ends or the timeout passes first.
  void Start();
  // Starts the server without waiting. Once it has ended it may be started again on the same
  // root and ports (a restart); the output files then begin anew. `options` follow --root.
  void Launch(const std::vector<std::string>& options = {});
  // Runs the program once with an option that does its work and exits (--migrate, say), on
  // the same root; its exit code (-1 when it does not end in time), its output in Stdout().
  int RunTool(const std::string& option);

  // From the next start on, runs the test build of the server with every clock of its world
  // `rate` times as fast (1: the operator's build on the host's clock).
  void SetClockRate(uint32_t rate) { FClockRate = rate; }

  const std::filesystem::path& Root() const { return FRoot.Path(); }
  // The server's process ID while it runs (-1 before the first start).
  pid_t Pid() const { return FPid; }
  // The port of a service by its name: "Admin", "Login", "School", "Attraction" or "Comm".
  uint16_t Port(const std::string& service) const { return FPorts.at(service); }
  std::unique_ptr<TFrameClient> Connect(const std::string& service) const;

  std::string Stdout() const;
  std::string Stderr() const;
  // error.log converted to UTF-8.
  std::string ErrorLog() const;
  // Waits until the server's standard error contains `text`; false on timeout.
  bool WaitForError(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits until `done` holds, asking every 10 ms; false on timeout.
  static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

  void Signal(int signal) const;
  // The exit code once the process has ended (128 + n for a signal), or -1 on timeout.
  int WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(15));

 private:
  // Writes morvane.ini: free ports for the five services, then the test's settings.
  void WriteSettings();

  TTempDir FRoot;
  TSettingsMap FSettings;
  std::map<std::string, uint16_t> FPorts;
  uint32_t FClockRate = 1;
  pid_t FPid = -1;
  int FExitCode = -1;
};
