/*
 * Runs a thread that receives the store's notices on one connection and passes those aimed at this
 * world to the registered handlers. Start issues LISTEN for each channel in FHandlers. The thread
 * then polls the socket at most kPollMs at a time so it sees FStopping promptly. It reconnects and
 * listens again whenever the connection turns bad.
 */
#include "store/pg_listener.h"

#include <poll.h>

#include <charconv>
#include <chrono>

#include "base/log.h"
#include "base/thread_name.h"
#include "store/account_store.h"

namespace {

// How often the thread looks whether it is to stop, and waits before it connects again.
constexpr int kPollMs = 200;
constexpr auto kReconnectWait = std::chrono::seconds(1);

}  // namespace

TPgListener::TPgListener(const std::string& uri, int32_t worldID) : FConnection(uri), FWorldID(worldID) {}

TPgListener::~TPgListener() { Stop(); }

// A new session listens on nothing, so every LISTEN is issued again after each reconnect.
void TPgListener::Listen() {
  FConnection.EnsureConnected();
  // LISTEN takes no parameters: the names are this program's own, quoted as identifiers.
  for (const auto& [channel, handler] : FHandlers) FConnection.Exec(("LISTEN " + FConnection.QuoteIdentifier(channel)).c_str());
}

void TPgListener::Start() {
  Listen();
  FThread = std::thread([this] {
    NameThisThread("notices");
    Run();
  });
}

// Once joined, the thread is no longer joinable, so a second Stop, as from the destructor, returns
// at once.
void TPgListener::Stop() {
  FStopping = true;
  if (FThread.joinable()) FThread.join();
}

void TPgListener::Run() {
  while (!FStopping) {
    PGconn* connection = FConnection.Raw();
    if (connection == nullptr || PQstatus(connection) == CONNECTION_BAD) {
      try {
        Listen();
      } catch (const TAccountDBError& e) {
        LogError(e.what());
        // Waits before the next attempt so an unreachable store is not retried in a tight loop.
        std::this_thread::sleep_for(kReconnectWait);
      }
      continue;
    }
    pollfd socket{PQsocket(connection), POLLIN, 0};
    // A timeout or a poll error loops back, so FStopping is checked again.
    if (poll(&socket, 1, kPollMs) <= 0) continue;
    // A failure to read means the connection is broken. Closing it makes the next pass reconnect.
    if (PQconsumeInput(connection) == 0) {
      FConnection.Close();
      continue;
    }
    while (PGnotify* notice = PQnotifies(connection)) {
      Dispatch(notice->relname, notice->extra);
      PQfreemem(notice);
    }
  }
}

void TPgListener::Dispatch(std::string_view channel, std::string_view payload) {
  auto handler = FHandlers.find(std::string(channel));
  size_t colon = payload.find(':');
  if (handler == FHandlers.end() || colon == std::string_view::npos) return;
  int32_t target = 0;
  // For example, with FWorldID 3, "3:abc" calls the handler with "abc". "3x:abc" fails because the
  // number ends before the colon, and "12:abc" is ignored.
  auto [end, error] = std::from_chars(payload.data(), payload.data() + colon, target);
  if (error != std::errc() || end != payload.data() + colon || target != FWorldID) return;
  // A handler's exception is logged so the thread keeps running.
  try {
    handler->second(payload.substr(colon + 1));
  } catch (const std::exception& e) {
    LogErrorFormat("通知(%s)の処理でエラー: %s", std::string(channel), e.what());
  }
}
