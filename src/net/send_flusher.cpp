#include "net/send_flusher.h"

#include "net/connection.h"

TSendFlusher::TSendFlusher(asio::io_context& io) : FState(std::make_shared<TState>(io)) {}

TSendFlusher::~TSendFlusher() {
  // The pending wait ends at once and still starts the writes it was waiting for.
  std::lock_guard lock(FState->Lock);
  FState->Timer.cancel();
}

void TSendFlusher::Add(std::shared_ptr<TConnection> connection) {
  std::lock_guard lock(FState->Lock);
  FState->Pending.push_back(std::move(connection));
  if (FState->Pending.size() > 1) return;  // the timer is already armed
  FState->Timer.expires_after(kInterval);
  FState->Timer.async_wait([state = FState](std::error_code) { Flush(state); });
}

void TSendFlusher::Flush(const std::shared_ptr<TState>& state) {
  std::vector<std::shared_ptr<TConnection>> due;
  {
    std::lock_guard lock(state->Lock);
    due.swap(state->Pending);
  }
  for (auto& connection : due) connection->StartWriteSoon();
}
