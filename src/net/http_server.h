// THttpServer: a small read-only HTTP/1.1 server for the operator's monitoring: GET and HEAD,
// one request per connection (each answer closes it), with firm bounds on the request's size and
// header count, the time a request may take to arrive, and the connections open at once.
// Owned by the main object; its sockets live on the shared io_context. Open and Close on the
// main thread; the handler runs on a net thread with no lock held.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/http_request.h"

struct THttpAnswer {
  int Status = 200;
  std::string ContentType = "text/plain; charset=utf-8";
  std::string Body;
};

struct THttpLimits {
  THttpRequestLimits Request;
  // A request must have arrived whole this long after its connect; a silent peer is dropped.
  std::chrono::milliseconds RequestTimeout{10'000};
  // More connections than this at once are answered 503 and closed.
  int MaxConnections = 16;
};

class THttpServer {
 public:
  // The answer to a GET of `path` (without its query).
  using THandler = std::function<THttpAnswer(const std::string& path)>;

  THttpServer(asio::io_context& io, std::string address, uint16_t port, THandler handler, THttpLimits limits = {});
  ~THttpServer();
  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Starts listening; throws std::runtime_error when the address is not an IP address or the
  // port cannot be bound.
  void Open();
  // Stops listening and waits until every connection has ended.
  void Close();

 private:
  class TExchange;
  void Accept();
  void Forget(TExchange* exchange);

  asio::io_context& FIo;
  std::string FAddress;
  uint16_t FPort;
  THandler FHandler;
  THttpLimits FLimits;
  asio::strand<asio::io_context::executor_type> FAcceptStrand;
  asio::ip::tcp::acceptor FAcceptor;

  std::mutex FListLock;
  std::condition_variable FListChanged;
  std::vector<std::shared_ptr<TExchange>> FExchanges;
  bool FAccepting = false;
};

// The status line's reason phrase for the statuses this server answers.
const char* HttpReason(int status);
