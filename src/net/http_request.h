// The head of an HTTP/1.x request as the monitoring endpoint reads it: the request line and a
// bounded number of header lines, within a bounded size. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct THttpRequestLimits {
  size_t MaxHeadBytes = 8 * 1024;  // request line and headers; a scraper sends a few hundred
  int MaxHeaders = 32;
};

struct THttpRequestHead {
  enum class TState { Incomplete, Complete, Refused };
  TState State = TState::Incomplete;
  // When refused: the status to answer (400 malformed, 405 a method other than GET or HEAD,
  // 431 over a bound, 505 another protocol version).
  int Status = 0;
  std::string Method;
  std::string Path;  // the target without its query
};

// Reads the head of a request from the bytes received so far: Incomplete while its blank line
// has not arrived and the bounds still allow it to.
THttpRequestHead ParseHttpRequestHead(std::string_view received, const THttpRequestLimits& limits = {});
