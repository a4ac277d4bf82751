/*
 * Serves monitoring requests. The acceptor runs on its own strand and gives each accepted socket a
 * TExchange on a fresh strand, listed in FExchanges. An exchange reads until the head parses,
 * answers once, half-closes, drains the peer and then calls Forget to leave the list. FListLock
 * and FListChanged let Close wait until the acceptor has stopped and the list is empty.
 */
#include "net/http_server.h"

#include <fmt/format.h>

#include <future>
#include <stdexcept>

#include "base/log.h"

const char* HttpReason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

// One connection: reads a request head, answers it, closes. All its work runs on its strand.
class THttpServer::TExchange : public std::enable_shared_from_this<TExchange> {
 public:
  TExchange(THttpServer& server, asio::ip::tcp::socket socket)
      : FServer(server), FSocket(std::move(socket)), FTimer(FSocket.get_executor()) {}

  // refuse: answer 503 at once (too many connections).
  void Start(bool refuse) {
    // Capturing shared_from_this in every handler keeps the exchange alive after Forget drops the
    // list's copy, until its last handler has run.
    asio::post(FSocket.get_executor(), [self = shared_from_this(), refuse] {
      // The whole exchange, the lingering read after the answer included, ends by this time.
      self->FTimer.expires_after(self->FServer.FLimits.RequestTimeout);
      self->FTimer.async_wait([self](std::error_code ec) {
        // Only a timer that actually expired closes the socket; a wait cancelled by Finish does
        // not. After the close, the pending read or write fails and runs Finish.
        if (!ec) self->Close();
      });
      if (refuse) return self->Answer({503, "text/plain; charset=utf-8", "too many connections\n"}, true);
      self->ReadMore();
    });
  }
  void Stop() {
    asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Close(); });
  }

 private:
  void ReadMore() {
    FSocket.async_read_some(asio::buffer(FChunk), [self = shared_from_this()](std::error_code ec, size_t n) {
      if (ec) return self->Finish();
      self->FReceived.append(self->FChunk.data(), n);
      // The whole buffer is parsed again after each chunk, so a head split across several reads is
      // recognised once its blank line arrives.
      THttpRequestHead head = ParseHttpRequestHead(self->FReceived, self->FServer.FLimits.Request);
      switch (head.State) {
        case THttpRequestHead::TState::Incomplete: return self->ReadMore();
        case THttpRequestHead::TState::Refused:
          return self->Answer({head.Status, "text/plain; charset=utf-8", std::string(HttpReason(head.Status)) + "\n"},
                              true);
        case THttpRequestHead::TState::Complete: return self->Serve(head);
      }
    });
  }

  void Serve(const THttpRequestHead& head) {
    THttpAnswer answer;
    try {
      // The handler runs on this exchange's strand with no lock held. An exception it throws
      // becomes a 500 answer.
      answer = FServer.FHandler(head.Path);
    } catch (const std::exception& e) {
      LogErrorFormat("Metrics: %s", e.what());
      answer = {500, "text/plain; charset=utf-8", "internal error\n"};
    }
    Answer(answer, head.Method != "HEAD");
  }

  void Answer(const THttpAnswer& answer, bool withBody) {
    // Content-Length gives the body's size even for HEAD, whose body is then left out.
    FOut = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nCache-Control: no-store\r\n{}"
                       "Connection: close\r\n\r\n",
                       answer.Status, HttpReason(answer.Status), answer.ContentType, answer.Body.size(),
                       answer.Status == 405 ? "Allow: GET, HEAD\r\n" : "");
    if (withBody) FOut += answer.Body;
    asio::async_write(FSocket, asio::buffer(FOut), [self = shared_from_this()](std::error_code, size_t) {
      std::error_code ignored;
      // Only the sending side is shut, so the peer sees the end of the answer while its remaining
      // input can still be read.
      self->FSocket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      self->Drain();
    });
  }

  // Reads what the peer still sends until it closes: closing with unread input would reset the
  // connection and could take the answer (a refusal of an oversized request) with it.
  void Drain() {
    FSocket.async_read_some(asio::buffer(FChunk), [self = shared_from_this()](std::error_code ec, size_t n) {
      self->FDrained += n;
      // Draining ends on eof, on any error, or once more than kMaxDrained bytes have been read.
      if (ec || self->FDrained > kMaxDrained) return self->Finish();
      self->Drain();
    });
  }

  void Close() {
    std::error_code ignored;
    FSocket.close(ignored);  // a pending read or write ends and runs Finish
  }

  void Finish() {
    // The flag makes Finish do its work only once, however many paths reach it.
    if (FFinished) return;
    FFinished = true;
    FTimer.cancel();
    Close();
    FServer.Forget(this);
  }

  static constexpr size_t kMaxDrained = 1024 * 1024;

  THttpServer& FServer;
  asio::ip::tcp::socket FSocket;
  asio::steady_timer FTimer;
  std::array<char, 2048> FChunk;
  std::string FReceived;
  std::string FOut;
  size_t FDrained = 0;
  bool FFinished = false;
};

THttpServer::THttpServer(asio::io_context& io, std::string address, uint16_t port, THandler handler, THttpLimits limits)
    : FIo(io),
      FAddress(std::move(address)),
      FPort(port),
      FHandler(std::move(handler)),
      FLimits(limits),
      FAcceptStrand(asio::make_strand(io)),
      FAcceptor(FAcceptStrand) {}

THttpServer::~THttpServer() { Close(); }

void THttpServer::Open() {
  std::error_code ec;
  asio::ip::address address = asio::ip::make_address(FAddress, ec);
  if (ec) throw std::runtime_error("MetricsAddress is not an IP address: " + FAddress);
  asio::ip::tcp::endpoint endpoint(address, FPort);
  FAcceptor.open(endpoint.protocol(), ec);
  if (!ec) FAcceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) FAcceptor.bind(endpoint, ec);
  if (!ec) FAcceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error(fmt::format("metrics port {}:{}: {}", FAddress, FPort, ec.message()));
  {
    std::lock_guard lock(FListLock);
    FAccepting = true;
  }
  asio::post(FAcceptStrand, [this] { Accept(); });
}

void THttpServer::Accept() {
  FAcceptor.async_accept(asio::make_strand(FIo), [this](std::error_code ec, asio::ip::tcp::socket socket) {
    // An aborted accept or a closed acceptor ends the loop and tells Close that accepting has
    // stopped.
    if (ec == asio::error::operation_aborted || !FAcceptor.is_open()) {
      std::lock_guard lock(FListLock);
      FAccepting = false;
      FListChanged.notify_all();
      return;
    }
    if (!ec) {
      auto exchange = std::make_shared<TExchange>(*this, std::move(socket));
      bool refuse;
      {
        std::lock_guard lock(FListLock);
        // A refused exchange is still listed, so Close waits for it too. With MaxConnections 16,
        // the seventeenth connection open at once is answered 503.
        refuse = int(FExchanges.size()) >= FLimits.MaxConnections;
        FExchanges.push_back(exchange);
      }
      exchange->Start(refuse);
    }
    Accept();
  });
}

void THttpServer::Close() {
  bool accepting;
  {
    std::lock_guard lock(FListLock);
    accepting = FAccepting;
  }
  if (accepting) {
    std::promise<void> closed;
    // The acceptor is closed on the accept strand, serialised with Accept's handler, and Close
    // waits for that step through the promise.
    asio::post(FAcceptStrand, [this, &closed] {
      std::error_code ec;
      FAcceptor.close(ec);
      closed.set_value();
    });
    closed.get_future().wait();
  }
  std::unique_lock lock(FListLock);
  // Each exchange is told to close on its own strand. The wait ends once every exchange has called
  // Forget and the accept loop has cleared FAccepting.
  for (auto& exchange : FExchanges) exchange->Stop();
  FListChanged.wait(lock, [this] { return FExchanges.empty() && !FAccepting; });
}

void THttpServer::Forget(TExchange* exchange) {
  std::lock_guard lock(FListLock);
  std::erase_if(FExchanges, [exchange](const auto& e) { return e.get() == exchange; });
  FListChanged.notify_all();
}
