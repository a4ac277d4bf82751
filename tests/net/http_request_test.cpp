// The request heads the monitoring endpoint accepts, waits for, and refuses with which status.
#include <gtest/gtest.h>

#include <string>

#include "net/http_request.h"

namespace {

using TState = THttpRequestHead::TState;

// Each case parses one whole received buffer. Complete gives the path without its query.
// Incomplete means wait for more bytes, with status 0 and an empty path. Refused carries the
// status to answer with.
TEST(HttpRequestHead, AcceptsReadsWaitsOrRefusesWithTheFittingStatus) {
  // The filler pushes the head past its size bound. Both the unended and the ended variant give
  // 431, so an oversized head is refused at once rather than waited for.
  const std::string filler(9000, 'a');
  std::string manyHeaders = "GET / HTTP/1.1\r\n";
  // A short head with 33 header lines, which is refused for their number rather than for its size.
  for (int i = 0; i < 33; ++i) manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  struct TCase {
    const char* What;
    std::string Received;
    TState State;
    int Status;
    const char* Path;
  } cases[] = {
      {"plain GET", "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n", TState::Complete, 0, "/metrics"},
      {"query dropped", "GET /status.json?t=1 HTTP/1.0\r\n\r\n", TState::Complete, 0, "/status.json"},
      {"HEAD", "HEAD / HTTP/1.1\r\n\r\n", TState::Complete, 0, "/"},
      {"head not ended yet", "GET /metrics HTTP/1.1\r\nHost: x\r\n", TState::Incomplete, 0, ""},
      {"another method", "POST /metrics HTTP/1.1\r\nContent-Length: 3\r\n\r\n", TState::Refused, 405, ""},
      {"lower-case method", "get / HTTP/1.1\r\n\r\n", TState::Refused, 400, ""},
      {"no version", "GET /\r\n\r\n", TState::Refused, 400, ""},
      {"absolute target", "GET http://x/ HTTP/1.1\r\n\r\n", TState::Refused, 400, ""},
      {"header without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", TState::Refused, 400, ""},
      {"another version", "GET / HTTP/2.0\r\n\r\n", TState::Refused, 505, ""},
      {"over the size, unended", "GET / HTTP/1.1\r\nX: " + filler, TState::Refused, 431, ""},
      {"over the size, ended", "GET / HTTP/1.1\r\nX: " + filler + "\r\n\r\n", TState::Refused, 431, ""},
      {"too many headers", manyHeaders + "\r\n", TState::Refused, 431, ""},
  };
  // EXPECT rather than ASSERT, so every case runs and each failure is labelled with its `What`.
  for (const TCase& k : cases) {
    THttpRequestHead head = ParseHttpRequestHead(k.Received);
    EXPECT_EQ(head.State, k.State) << k.What;
    EXPECT_EQ(head.Status, k.Status) << k.What;
    EXPECT_EQ(head.Path, k.Path) << k.What;
  }
}

}  // namespace
