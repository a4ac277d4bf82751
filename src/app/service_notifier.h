// TServiceNotifier: tells the service manager that started the process (through the datagram
// socket NOTIFY_SOCKET names) when the server is ready, that its frame loop is alive, how many
// players are online and that it is stopping. Without NOTIFY_SOCKET every call does nothing.
// Owned by TMorvane; Ready, Alive and Players on the main thread, Stopping on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TServiceNotifier {
 public:
  using TClock = std::chrono::steady_clock;
  // The status is rewritten at most this often, however fast the players come and go.
  static constexpr auto kStatusPeriod = std::chrono::seconds(1);

  // Reads NOTIFY_SOCKET ("/path" or "@abstract"), WATCHDOG_USEC and WATCHDOG_PID (the watchdog
  // is ours when the pid is unset or this process's).
  TServiceNotifier();
  ~TServiceNotifier();
  TServiceNotifier(const TServiceNotifier&) = delete;
  TServiceNotifier& operator=(const TServiceNotifier&) = delete;

  // Every service listens and the world is loaded.
  void Ready(int players);
  // One turn of the loop that keeps the world going: a watchdog ping once half the watchdog's
  // period has passed since the last, so that only a loop stuck for a whole period is restarted.
  void Alive();
  // The players online, sent when the count changed and kStatusPeriod has passed since the last.
  void Players(int players);
  // The stop has begun (the final save follows).
  void Stopping();

 private:
  void Send(std::string_view message) const;

  int FSocket = -1;
  std::string FAddress;  // the socket's name, a leading NUL for an abstract one
  std::optional<TClock::duration> FPingEvery;
  TClock::time_point FLastPing;
  int FShownPlayers = -1;
  TClock::time_point FStatusBasis;
};
