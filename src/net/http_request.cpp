/*
 * Checks a request head in stages and returns at the first refusal: the size bound, the request
 * line's shape, the version, the header lines and their count, and finally the method. The size
 * bound is enforced even before the blank line arrives, so a head that never ends is cut off.
 */
#include "net/http_request.h"

namespace {

THttpRequestHead Refused(int status) {
  THttpRequestHead head;
  head.State = THttpRequestHead::TState::Refused;
  head.Status = status;
  return head;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < 'A' || c > 'Z') return false;  // methods are upper-case letters
  return true;
}

}  // namespace

THttpRequestHead ParseHttpRequestHead(std::string_view received, const THttpRequestLimits& limits) {
  constexpr std::string_view kEnd = "\r\n\r\n";
  size_t end = received.find(kEnd);
  if (end == std::string_view::npos) {
    if (received.size() > limits.MaxHeadBytes) return Refused(431);
    return {};
  }
  // The bound includes the blank line: with MaxHeadBytes 8192, a head whose terminator starts at
  // offset 8189 uses 8193 bytes and is refused.
  if (end + kEnd.size() > limits.MaxHeadBytes) return Refused(431);

  std::string_view head = received.substr(0, end);
  size_t lineEnd = head.find("\r\n");
  std::string_view line = head.substr(0, lineEnd);
  size_t sp1 = line.find(' ');
  size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return Refused(400);
  std::string_view method = line.substr(0, sp1);
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  std::string_view version = line.substr(sp2 + 1);
  if (!IsToken(method) || target.empty() || target[0] != '/' || !version.starts_with("HTTP/")) return Refused(400);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refused(505);

  int headers = 0;
  // at points at the CRLF before each header line. The loop ends when no further CRLF is found,
  // and the last line then runs to the end of head.
  for (size_t at = lineEnd; at != std::string_view::npos && at < head.size();) {
    size_t next = head.find("\r\n", at + 2);
    std::string_view header = head.substr(at + 2, next == std::string_view::npos ? std::string_view::npos : next - at - 2);
    if (++headers > limits.MaxHeaders) return Refused(431);
    size_t colon = header.find(':');
    if (colon == 0 || colon == std::string_view::npos) return Refused(400);
    at = next;
  }
  // Only reading is offered; every other method is refused before its body would matter.
  if (method != "GET" && method != "HEAD") return Refused(405);

  THttpRequestHead parsed;
  parsed.State = THttpRequestHead::TState::Complete;
  parsed.Method = method;
  // The query is cut off, so "/metrics?x=1" gives the path "/metrics".
  parsed.Path = target.substr(0, target.find('?'));
  return parsed;
}
