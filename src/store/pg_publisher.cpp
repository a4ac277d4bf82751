/*
 * Queues this world's notices and sends them in order from a thread of its own on its own
 * connection, so ToOtherWorlds never waits on the store. The destructor sets FStopping and wakes
 * the thread, which sends everything still queued before it returns. FThread is declared last, so
 * the members the thread uses exist before it starts.
 */
#include "store/pg_publisher.h"

#include "base/log.h"
#include "base/thread_name.h"
#include "store/account_store.h"
#include "store/world_registry.h"

namespace {

// Live as the world list counts it.
const std::string kFreshness = std::to_string(TWorldRegistry::kBeat.count() * TWorldRegistry::kBeatsToLive);

// Produces one notice per other world whose heartbeat is within kFreshness seconds, with the
// payload "<target id>:<body>".
constexpr const char* kNotify =
    "SELECT pg_notify($1, id || ':' || $2) FROM world "
    "WHERE id <> $3::integer AND heartbeat >= now() - make_interval(secs => $4::integer)";

}  // namespace

TPgPublisher::TPgPublisher(const std::string& uri, int32_t worldID) : FConnection(uri), FWorldID(worldID) {
  FThread = std::thread([this] {
    NameThisThread("publish");
    Run();
  });
}

TPgPublisher::~TPgPublisher() {
  {
    std::lock_guard lock(FMutex);
    // Set under the mutex so the thread cannot miss the change between checking the predicate and
    // waiting.
    FStopping = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TPgPublisher::ToOtherWorlds(const std::string& channel, std::string body) {
  {
    std::lock_guard lock(FMutex);
    FQueue.emplace_back(channel, std::move(body));
  }
  FWake.notify_one();
}

void TPgPublisher::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
    // Reached empty only when stopping, so the loop ends only after the queue has drained.
    if (FQueue.empty()) return;
    auto [channel, body] = std::move(FQueue.front());
    FQueue.pop_front();
    // Unlocked while sending, so a caller of ToOtherWorlds never waits on the store.
    lock.unlock();
    Send(channel, body);
    lock.lock();
  }
}

void TPgPublisher::Send(const std::string& channel, const std::string& body) {
  try {
    // After a failure the notice is dropped; EnsureConnected reopens the connection for the next
    // one.
    FConnection.EnsureConnected();
    FConnection.Exec(kNotify, {{channel}, {body}, {std::to_string(FWorldID)}, {kFreshness}});
  } catch (const TAccountDBError& e) {
    // A lost connection is made again for the next notice.
    LogError(e.what());
  }
}
