/*
 * Speaks the service manager's notify protocol over an unconnected Unix datagram socket. The
 * constructor checks NOTIFY_SOCKET and opens the socket; any failure leaves FSocket at -1, so
 * Send, and with it every public call, does nothing. Alive spaces watchdog pings by FPingEvery,
 * measured from FLastPing. Players rewrites the status line only when the count differs from
 * FShownPlayers and kStatusPeriod has passed since FStatusBasis; Ready seeds both fields.
 */
#include "app/service_notifier.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/log.h"

namespace {

// A decimal environment value, or nothing when unset or not a number.
std::optional<uint64_t> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return std::nullopt;
  uint64_t value = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, value);
  // Rejects an empty value, trailing characters, a sign and overflow, so "15s" or "-1" count as
  // unset.
  if (error != std::errc() || stop != end || stop == text) return std::nullopt;
  return value;
}

// The state line shown beside the service.
std::string StatusText(int players) { return std::to_string(players) + " players online"; }

}  // namespace

TServiceNotifier::TServiceNotifier() {
  const char* socket = std::getenv("NOTIFY_SOCKET");
  // Requires an absolute path or an abstract name, and a length below sun_path's size so the
  // terminating NUL still fits.
  if (socket == nullptr || (socket[0] != '/' && socket[0] != '@') || std::strlen(socket) >= sizeof(sockaddr_un::sun_path))
    return;
  FAddress = socket;
  // A leading '@' becomes NUL, which selects the abstract namespace.
  if (FAddress[0] == '@') FAddress[0] = '\0';
  FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) {
    LogErrorFormat("Server: 通知ソケットを開けませんでした(%s)", std::strerror(errno));
    return;
  }
  std::optional<uint64_t> watchdogPid = EnvNumber("WATCHDOG_PID");
  std::optional<uint64_t> watchdogMicros = EnvNumber("WATCHDOG_USEC");
  // Pings at half the period, e.g. WATCHDOG_USEC=30000000 gives a ping every 15 s.
  if (watchdogMicros && *watchdogMicros > 0 && (!watchdogPid || *watchdogPid == uint64_t(getpid())))
    FPingEvery = std::chrono::microseconds(*watchdogMicros / 2);
  FLastPing = TClock::now();
}

TServiceNotifier::~TServiceNotifier() {
  if (FSocket >= 0) close(FSocket);
}

void TServiceNotifier::Ready(int players) {
  FShownPlayers = players;
  FStatusBasis = TClock::now();
  Send("READY=1\nSTATUS=" + StatusText(players));
}

void TServiceNotifier::Alive() {
  if (!FPingEvery) return;
  TClock::time_point now = TClock::now();
  if (now - FLastPing < *FPingEvery) return;
  FLastPing = now;
  Send("WATCHDOG=1");
}

void TServiceNotifier::Players(int players) {
  // FStatusBasis starts at the clock's epoch, so before Ready the first changed count is sent at
  // once.
  if (FSocket < 0 || players == FShownPlayers) return;
  TClock::time_point now = TClock::now();
  if (now - FStatusBasis < kStatusPeriod) return;
  FShownPlayers = players;
  FStatusBasis = now;
  Send("STATUS=" + StatusText(players));
}

void TServiceNotifier::Stopping() { Send("STOPPING=1\nSTATUS=saving and stopping"); }

void TServiceNotifier::Send(std::string_view message) const {
  if (FSocket < 0) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, FAddress.data(), FAddress.size());
  // An abstract name is exactly as long as given; a path is NUL-terminated.
  socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + FAddress.size() + (FAddress[0] == '\0' ? 0 : 1));
  // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE; a failure is only logged.
  if (sendto(FSocket, message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address), length) < 0)
    LogErrorFormat("Server: サービスマネージャへ通知できませんでした(%s)", std::strerror(errno));
}
