/*
 * Performs a blocking HTTP/1.0 GET by chaining asynchronous steps on a private io_context:
 * resolve, connect, write the request, then read until the peer closes. Each step's handler either
 * starts the next step or stores its error in failure and stops. Once no work remains, run_for
 * returns. The raw answer is then checked for a header end and a 200 status line, and its body is
 * returned.
 */
#include "net/http_get.h"

#include <asio.hpp>

#include <functional>
#include <stdexcept>

namespace {

constexpr size_t kMaxAnswer = 64 * 1024;  // an address echo answers a few bytes

struct TUrl {
  std::string Host;
  std::string Port = "80";
  std::string Path = "/";
};

TUrl ParseUrl(const std::string& url) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) throw std::runtime_error("only http:// URLs are supported: " + url);
  std::string rest = url.substr(scheme.size());
  TUrl u;
  size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    u.Path = rest.substr(slash);
    rest.resize(slash);
  }
  size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    u.Port = rest.substr(colon + 1);
    rest.resize(colon);
  }
  u.Host = rest;
  if (u.Host.empty() || u.Port.empty()) throw std::runtime_error("malformed URL: " + url);
  return u;
}

}  // namespace

std::string HttpGet(const std::string& url, std::chrono::milliseconds timeout) {
  TUrl u = ParseUrl(url);
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  asio::ip::tcp::socket socket(io);
  std::string request = "GET " + u.Path + " HTTP/1.0\r\nHost: " + u.Host + "\r\nConnection: close\r\n\r\n";
  std::string answer;
  std::error_code failure;
  char chunk[4096];

  std::function<void()> readMore = [&] {
    socket.async_read_some(asio::buffer(chunk), [&](std::error_code ec, size_t n) {
      // The data is appended before the checks, so bytes that arrive together with eof are kept.
      // Past kMaxAnswer the chain stops with message_size.
      answer.append(chunk, n);
      if (answer.size() > kMaxAnswer) failure = asio::error::message_size;
      else if (ec == asio::error::eof) return;
      else if (ec) failure = ec;
      else readMore();
    });
  };
  resolver.async_resolve(u.Host, u.Port, [&](std::error_code ec, asio::ip::tcp::resolver::results_type results) {
    if (ec) {
      failure = ec;
      return;
    }
    asio::async_connect(socket, results, [&](std::error_code ec, const asio::ip::tcp::endpoint&) {
      if (ec) {
        failure = ec;
        return;
      }
      asio::async_write(socket, asio::buffer(request), [&](std::error_code ec, size_t) {
        if (ec) failure = ec;
        else readMore();
      });
    });
  });
  // run_for returns early once no handler is left. If the context has not stopped, the deadline
  // came while a step was still pending.
  io.run_for(timeout);
  if (!io.stopped()) throw std::runtime_error("no answer from " + url);
  if (failure) throw std::runtime_error(url + ": " + failure.message());

  size_t headerEnd = answer.find("\r\n\r\n");
  if (headerEnd == std::string::npos) throw std::runtime_error("malformed answer from " + url);
  std::string status = answer.substr(0, answer.find("\r\n"));
  if (status.find(" 200") == std::string::npos) throw std::runtime_error(url + " answered: " + status);
  return answer.substr(headerEnd + 4);
}
