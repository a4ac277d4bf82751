#include "net/connection.h"

#include "base/log.h"
#include "net/server_base.h"
#include "net/session.h"

namespace {

// Errors by which a connection simply ends: the peer closed or reset it, or we closed it.
bool IsPlainEnd(const std::error_code& ec) {
  return ec == asio::error::eof || ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
         ec == asio::error::broken_pipe || ec == asio::error::bad_descriptor || ec == asio::error::not_connected ||
         ec == asio::error::shut_down;
}

}  // namespace

TConnection::TConnection(TServerBase& server, asio::ip::tcp::socket socket)
    : FServer(&server), FSocket(std::move(socket)), FFirstMessageTimer(FSocket.get_executor()) {
  std::error_code ec;
  auto peer = FSocket.remote_endpoint(ec);
  if (!ec) FPeerAddress = peer.address().to_string();
  FSocket.set_option(asio::ip::tcp::no_delay(true), ec);
}

TConnection::~TConnection() = default;

void TConnection::Start() {
  asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Connect(); });
}

void TConnection::Connect() {
  try {
    std::lock_guard lock(FServer->Context().GlobalLock);
    FSession = FServer->SessionFor(*this);
  } catch (const std::exception& e) {
    LogErrorFormat("%s: %s", FServer->Name(), e.what());
  }
  if (!FSession) {
    FClosing = true;
    Finish();
    return;
  }
  StartFirstMessageTimer();
  ReadHeader();
}

void TConnection::StartFirstMessageTimer() {
  FFirstMessageTimer.expires_after(FServer->Context().Limits.FirstMessageTimeout);
  FFirstMessageTimer.async_wait([self = shared_from_this()](std::error_code ec) {
    if (ec || self->FHeardFrom || self->FClosing) return;
    LogErrorFormat("%s: No message from %s within %d ms of its connect; connection closed.", self->FServer->Name(),
                   self->FPeerAddress, int(self->FServer->Context().Limits.FirstMessageTimeout.count()));
    self->Disconnect();
  });
}

void TConnection::ReadHeader() {
  asio::async_read(FSocket, asio::buffer(FHeader), [self = shared_from_this()](std::error_code ec, size_t) {
    if (ec) return self->ReadFailed(ec);
    int32_t length = int32_t(uint32_t(self->FHeader[0]) | uint32_t(self->FHeader[1]) << 8 |
                             uint32_t(self->FHeader[2]) << 16 | uint32_t(self->FHeader[3]) << 24);
    if (length < 0 || length > kMaxFrameBody) {
      LogErrorFormat("%s: Invalid frame length %d from %s; connection closed.", self->FServer->Name(), length,
                     self->FPeerAddress);
      self->FClosing = true;
      return self->Finish();
    }
    self->FFrame.assign(self->FHeader + 4, self->FHeader + TKelPacket::kHeaderSize);
    self->FFrame.resize(2 + size_t(length));
    if (length == 0) return self->HandleFrame();
    self->ReadBody();
  });
}

void TConnection::ReadBody() {
  asio::async_read(FSocket, asio::buffer(FFrame.data() + 2, FFrame.size() - 2),
                   [self = shared_from_this()](std::error_code ec, size_t) {
                     if (ec) return self->ReadFailed(ec);
                     self->HandleFrame();
                   });
}

void TConnection::HandleFrame() {
  if (!FHeardFrom) {
    FHeardFrom = true;
    FFirstMessageTimer.cancel();
  }
  if (!FClosing) {
    std::lock_guard lock(FServer->Context().GlobalLock);
    if (FSession) FSession->Receive(FFrame);
  }
  // A handler that closed the connection may have queued a last message (an alert, a kick-out
  // notice) just before: the write it posted runs first, then the connection ends.
  if (FClosing) return asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Finish(); });
  ReadHeader();
}

void TConnection::ReadFailed(const std::error_code& ec) {
  if (!FClosing.exchange(true) && !IsPlainEnd(ec))
    LogErrorFormat("Session: Error \"%s\"", ec.message());
  Finish();
}

void TConnection::Send(const IKelPacket& packet) {
  if (!packet) return;
  bool overflow = false;
  {
    std::lock_guard lock(FSendLock);
    if (FClosing) return;
    size_t size = packet->Frame().size();
    if (FUnsent + size > kMaxUnsentBytes) {
      overflow = true;
    } else {
      FUnsent += size;
      FSendQueue.push_back(packet);
      if (!FWriting) {
        FWriting = true;
        asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
      }
    }
  }
  if (overflow && !FClosing.load()) {
    LogErrorFormat("%s: More than %d unsent bytes for %s; connection closed.", FServer->Name(), int(kMaxUnsentBytes),
                   FPeerAddress);
    Disconnect();
  }
}

void TConnection::WriteNext() {
  // The frames at the front of the queue go out in one gathered write: a busy area queues many
  // small notices per connection, and one system call each would bound the server's output.
  std::vector<asio::const_buffer> buffers;
  {
    std::lock_guard lock(FSendLock);
    if (FSendQueue.empty() || FFinished) {
      FWriting = false;
      return;
    }
    size_t bytes = 0;
    for (const IKelPacket& packet : FSendQueue) {
      if (buffers.size() == kMaxGatheredFrames || bytes >= kMaxGatheredBytes) break;
      auto frame = packet->Frame();
      buffers.emplace_back(frame.data(), frame.size());
      bytes += frame.size();
    }
  }
  // The queue keeps the messages alive until the write completes; no copy is made.
  asio::async_write(FSocket, buffers, [self = shared_from_this(), count = buffers.size()](std::error_code ec, size_t) {
    {
      std::lock_guard lock(self->FSendLock);
      for (size_t i = 0; i < count && !self->FSendQueue.empty(); ++i) {
        self->FUnsent -= self->FSendQueue.front()->Frame().size();
        self->FSendQueue.pop_front();
      }
      if (ec) {
        self->FSendQueue.clear();
        self->FUnsent = 0;
        self->FWriting = false;
      }
    }
    // A failed write ends the connection through the read side.
    if (ec) return self->Disconnect();
    self->WriteNext();
  });
}

void TConnection::Disconnect() {
  if (FClosing.exchange(true)) return;
  asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->CloseSocket(); });
}

void TConnection::CloseSocket() {
  std::error_code ec;
  if (!FSocket.is_open()) return;
  FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  FSocket.close(ec);  // the pending read ends with operation_aborted and runs Finish
}

void TConnection::Finish() {
  if (FFinished) return;
  FFinished = true;
  FFirstMessageTimer.cancel();
  CloseSocket();
  {
    std::lock_guard lock(FSendLock);
    FSendQueue.clear();
    FUnsent = 0;
  }
  if (FSession) {
    std::lock_guard lock(FServer->Context().GlobalLock);
    FServer->EndSession(std::move(FSession));
  }
  // The last use of the service: after this it may be destroyed.
  FServer->Forget(this);
}
