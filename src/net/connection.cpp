#include "net/connection.h"

#include "base/log.h"
#include "net/frame_capture.h"
#include "net/server_base.h"
#include "net/session.h"

namespace {

// Errors by which a connection simply ends: the peer closed or reset it, or we closed it.
bool IsPlainEnd(const std::error_code& ec) {
  return ec == asio::error::eof || ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
         ec == asio::error::broken_pipe || ec == asio::error::bad_descriptor || ec == asio::error::not_connected ||
         ec == asio::error::shut_down;
}

// The body length a frame's header gives (it may be out of bounds).
int32_t BodyLength(const uint8_t* header) {
  return int32_t(uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 | uint32_t(header[3]) << 24);
}

// An IPv4 address in host order, 0 for any other.
uint32_t HostOrderIPv4(const asio::ip::address& address) { return address.is_v4() ? address.to_v4().to_uint() : 0; }

// The connection whose session is at work on this thread (a frame or the connect): what it
// sends to itself is written as soon as the work is done instead of at the next flush.
thread_local TConnection* tWorking = nullptr;

}  // namespace

TConnection::TConnection(TServerBase& server, asio::ip::tcp::socket socket)
    : FServer(&server), FSocket(std::move(socket)), FFirstMessageTimer(FSocket.get_executor()) {
  std::error_code ec;
  auto peer = FSocket.remote_endpoint(ec);
  if (!ec) FPeerAddress = peer.address().to_string();
  FSocket.set_option(asio::ip::tcp::no_delay(true), ec);
  FSocket.non_blocking(true, ec);  // writes never block the thread (see WriteNext)
}

TConnection::~TConnection() = default;

void TConnection::Start() {
  asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Connect(); });
}

template <class TWork>
void TConnection::RunSessionWork(TWork work) {
  {
    std::lock_guard lock(FServer->Context().GlobalLock);
    tWorking = this;
    FAnswered = false;
    try {
      work();
    } catch (...) {
      tWorking = nullptr;
      throw;
    }
    tWorking = nullptr;
  }
  // Only an answer hurries the write; notices from others already queued go out with it.
  if (FAnswered) StartWrite();
}

void TConnection::Connect() {
  try {
    RunSessionWork([this] { FSession = FServer->SessionFor(*this); });
  } catch (const std::exception& e) {
    LogErrorFormat("%s: %s", FServer->Name(), e.what());
  }
  if (!FSession) {
    FClosing = true;
    Finish();
    return;
  }
  StartFirstMessageTimer();
  ReadMore();
}

void TConnection::StartFirstMessageTimer() {
  FFirstMessageTimer.expires_after(FServer->Context().Limits.FirstMessageTimeout);
  FFirstMessageTimer.async_wait([self = shared_from_this()](std::error_code ec) {
    if (ec || self->FHeardFrom || self->FClosing) return;
    LogErrorFormat("%s: No message from %s within %d ms of its connect; connection closed.", self->FServer->Name(),
                   self->FPeerAddress, int(self->FServer->Context().Limits.FirstMessageTimeout.count()));
    self->FServer->Counters().Closed(TCloseLimit::FirstMessageTimeout);
    self->Disconnect();
  });
}

void TConnection::ReadMore() {
  // One read takes whatever has arrived, often several frames; a frame larger than a chunk is
  // read up to its end.
  size_t want = kReadChunk;
  if (FInput.size() >= TKelPacket::kHeaderSize)
    want = std::max(want, TKelPacket::kHeaderSize + size_t(BodyLength(FInput.data())) - FInput.size());
  size_t had = FInput.size();
  FInput.resize(had + want);
  FSocket.async_read_some(asio::buffer(FInput.data() + had, want),
                          [self = shared_from_this(), had](std::error_code ec, size_t read) {
                            if (ec) return self->ReadFailed(ec);
                            self->FInput.resize(had + read);
                            self->HandleInput();
                          });
}

void TConnection::HandleInput() {
  size_t used = 0;
  while (FInput.size() - used >= TKelPacket::kHeaderSize) {
    const uint8_t* header = FInput.data() + used;
    int32_t length = BodyLength(header);
    if (length < 0 || length > kMaxFrameBody) {
      LogErrorFormat("%s: Invalid frame length %d from %s; connection closed.", FServer->Name(), length, FPeerAddress);
      FServer->Counters().Closed(TCloseLimit::FrameTooLong);
      FClosing = true;
      return Finish();
    }
    size_t frameSize = TKelPacket::kHeaderSize + size_t(length);
    if (FInput.size() - used < frameSize) break;
    FServer->Counters().Received(frameSize);
    HandleFrame(std::span<const uint8_t>(header + 4, frameSize - 4));
    used += frameSize;
    // A handler that closed the connection may have queued a last message (an alert, a kick-out
    // notice) just before: its write has started, then the connection ends; the rest is dropped.
    if (FClosing) return asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Finish(); });
  }
  FInput.erase(FInput.begin(), FInput.begin() + ptrdiff_t(used));
  if (FInput.capacity() > kMaxKeptInput && FInput.size() < kReadChunk) FInput.shrink_to_fit();
  ReadMore();
}

void TConnection::HandleFrame(std::span<const uint8_t> idAndBody) {
  if (!FHeardFrom) {
    FHeardFrom = true;
    FFirstMessageTimer.cancel();
  }
  if (!FClosing) RunSessionWork([this, idAndBody] {
      if (FSession) FSession->Receive(idAndBody);
    });
}

void TConnection::ReadFailed(const std::error_code& ec) {
  if (!FClosing.exchange(true) && !IsPlainEnd(ec))
    LogErrorFormat("Session: Error \"%s\"", ec.message());
  Finish();
}

void TConnection::Send(const IKelPacket& packet) {
  if (!packet) return;
  bool overflow = false;
  bool flushLater = false;
  {
    std::lock_guard lock(FSendLock);
    if (FClosing) return;
    auto frame = packet->Frame();
    if (FUnsent + frame.size() > kMaxUnsentBytes) {
      overflow = true;
    } else {
      FUnsent += frame.size();
      FQueued.insert(FQueued.end(), frame.begin(), frame.end());
      FServer->Counters().Queued();
      if (FRecorder) FRecorder->Sent(frame);
      // A running write takes the frame along when it completes; otherwise one is due: at the
      // end of this connection's own handler for its answers, at the next flush for the rest.
      bool answer = tWorking == this;
      FAnswered |= answer;
      if (!FWriting && !FWriteDue) {
        FWriteDue = true;
        flushLater = !answer;
      }
    }
  }
  if (flushLater) FServer->FSendFlusher.Add(shared_from_this());
  if (overflow && !FClosing.load()) {
    FServer->Counters().Closed(TCloseLimit::UnsentBytes);
    LogErrorFormat("%s: More than %d unsent bytes for %s; connection closed.", FServer->Name(), int(kMaxUnsentBytes),
                   FPeerAddress);
    Disconnect();
  }
}

TFrameRecorder* TConnection::RecordFramesOf(const std::string& accountID) {
  TFrameCapture* capture = FServer->Context().Capture;
  if (FRecorder || !capture || !capture->Lists(accountID)) return FRecorder.get();
  std::error_code ec;
  asio::ip::tcp::endpoint peer = FSocket.remote_endpoint(ec), local = FSocket.local_endpoint(ec);
  auto recorder = capture->Open(accountID, FServer->Name(),
                                {HostOrderIPv4(peer.address()), peer.port(), HostOrderIPv4(local.address()), local.port()});
  std::lock_guard lock(FSendLock);
  FRecorder = std::move(recorder);
  return FRecorder.get();
}

void TConnection::StartWriteSoon() {
  asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->StartWrite(); });
}

void TConnection::StartWrite() {
  {
    std::lock_guard lock(FSendLock);
    FWriteDue = false;
    if (FWriting || FFinished || FQueued.empty()) return;
    FWriting = true;
  }
  WriteNext();
}

void TConnection::WriteNext() {
  // Everything queued goes out in one piece, written at once as far as the socket takes it: no
  // completion has to wait its turn among the other connections' work. Only a full socket (a
  // slow reader) waits for room. Frames queued meanwhile form the next piece; after a few pieces
  // the connection lets the others have the thread.
  constexpr int kPiecesPerTurn = 4;
  for (int piece = 0; piece < kPiecesPerTurn; ++piece) {
    {
      std::lock_guard lock(FSendLock);
      if (FWritten == FInWrite.size()) {
        if (FInWrite.capacity() > kKeptBufferBytes) FInWrite = {};
        FInWrite.clear();
        FWritten = 0;
        if (FQueued.empty() || FFinished) {
          FWriting = false;
          return;
        }
        FInWrite.swap(FQueued);
      }
    }
    std::error_code ec;
    size_t written = FSocket.write_some(asio::buffer(FInWrite.data() + FWritten, FInWrite.size() - FWritten), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      FSocket.async_wait(asio::socket_base::wait_write, [self = shared_from_this()](std::error_code ec) {
        if (ec) return self->WriteFailed();
        self->WriteNext();
      });
      return;
    }
    if (ec) return WriteFailed();
    FWritten += written;
    FServer->Counters().Written(written);
    std::lock_guard lock(FSendLock);
    FUnsent -= written;
  }
  asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
}

void TConnection::WriteFailed() {
  {
    std::lock_guard lock(FSendLock);
    FQueued.clear();
    FUnsent = 0;
    FWriting = false;
  }
  // The connection ends through the read side.
  Disconnect();
}

void TConnection::Disconnect() {
  if (FClosing.exchange(true)) return;
  // A last message queued just before (a kick-out notice) leaves before the socket closes.
  asio::post(FSocket.get_executor(), [self = shared_from_this()] {
    self->StartWrite();
    self->CloseSocket();
  });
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
    FQueued = {};
    FUnsent = 0;
  }
  if (FSession) {
    std::lock_guard lock(FServer->Context().GlobalLock);
    FServer->EndSession(std::move(FSession));
  }
  {
    std::lock_guard lock(FSendLock);
    FRecorder.reset();  // the recording ends with the connection
  }
  // The last use of the service: after this it may be destroyed.
  FServer->Forget(this);
}
