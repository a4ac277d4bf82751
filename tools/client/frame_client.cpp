/*
 * Wraps one blocking IPv4 TCP socket that exchanges length-prefixed frames, and can mirror each
 * connection into a capture. Connect opens the socket and starts a capture conversation, and Send
 * and SendRaw write whole buffers. Receive reads a six-byte header and then the body through
 * ReadExact, which enforces the deadlines; ReceiveUntil and WaitClosed are loops over Receive.
 * Close ends the conversation before it closes the socket.
 */
#include "client/frame_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
// Kept apart from other runtime errors so WaitClosed can tell a closed connection from a timeout
// or a cut frame.
class TPeerClosed : public std::runtime_error {
 public:
  TPeerClosed() : std::runtime_error("connection closed by peer") {}
};
}  // namespace

TFrameClient::~TFrameClient() { Close(); }

void TFrameClient::Connect(const std::string& host, uint16_t port, const std::string& sourceAddress) {
  // Drops any earlier connection and its conversation first, so reconnecting leaves no socket
  // open.
  Close();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res)
    throw std::runtime_error("cannot resolve " + host);
  int s = socket(AF_INET, SOCK_STREAM, 0);
  // Binding before connect fixes the local address the connection comes from. A bad address or a
  // failed bind frees everything and throws.
  if (s >= 0 && !sourceAddress.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    if (inet_pton(AF_INET, sourceAddress.c_str(), &from.sin_addr) != 1 ||
        bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(s);
      freeaddrinfo(res);
      throw std::runtime_error("cannot bind to " + sourceAddress);
    }
  }
  int rc = s < 0 ? -1 : connect(s, res->ai_addr, res->ai_addrlen);
  freeaddrinfo(res);
  if (rc != 0) {
    if (s >= 0) close(s);
    throw std::runtime_error("cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(errno));
  }
  int one = 1;
  // Disables Nagle's algorithm so small frames go out at once; a failure here is ignored.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  FSocket = s;
  BeginConversation();
}

void TFrameClient::BeginConversation() {
  if (!FCapture) return;
  sockaddr_in local{}, peer{};
  socklen_t localSize = sizeof local, peerSize = sizeof peer;
  getsockname(FSocket, reinterpret_cast<sockaddr*>(&local), &localSize);
  getpeername(FSocket, reinterpret_cast<sockaddr*>(&peer), &peerSize);
  FConversation = FCapture->Open(ntohl(local.sin_addr.s_addr), ntohs(local.sin_port), ntohl(peer.sin_addr.s_addr),
                                 ntohs(peer.sin_port));
}

void TFrameClient::EndConversation() {
  if (FCapture && FConversation >= 0) FCapture->Close(FConversation);
  FConversation = -1;
}

void TFrameClient::Close() {
  EndConversation();
  if (FSocket >= 0) close(FSocket);
  FSocket = -1;
}

void TFrameClient::Send(const TKelPacket& packet) {
  auto frame = packet.Frame();
  SendRaw(std::vector<uint8_t>(frame.begin(), frame.end()));
}

void TFrameClient::SendRaw(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a closed peer into
    // an error instead of SIGPIPE.
    ssize_t n = send(FSocket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    done += size_t(n);
  }
  // Only bytes that went out in full are recorded, marked as sent by this client.
  if (FConversation >= 0) FCapture->Record(FConversation, true, bytes);
}

bool TFrameClient::ReadExact(uint8_t* dst, size_t count, std::chrono::steady_clock::time_point deadline) {
  size_t done = 0;
  while (done < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // Time is up: only what has come already is read (a zero timeout still looks once); a
      // frame begun is finished.
      left = std::chrono::milliseconds(done == 0 ? 0 : 1000);
    }
    pollfd p{FSocket, POLLIN, 0};
    int r = poll(&p, 1, int(left.count()));
    if (r == 0) {
      if (done == 0) return false;
      throw std::runtime_error("frame cut short");
    }
    ssize_t n = recv(FSocket, dst + done, count - done, 0);
    if (n == 0) throw TPeerClosed();
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TPeerClosed();
    }
    done += size_t(n);
  }
  return true;
}

std::optional<TFrame> TFrameClient::Receive(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  uint8_t header[6];
  if (!ReadExact(header, 6, deadline)) return std::nullopt;
  // The header is little-endian: bytes 04 00 00 00 2A 00 give a 4-byte body with ID 42.
  uint32_t len = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 | uint32_t(header[3]) << 24;
  if (len > (64u << 20)) throw std::runtime_error("implausible frame length");
  TFrame frame;
  frame.ID = uint16_t(header[4] | header[5] << 8);
  frame.Body.resize(len);
  // The body has its own five-second deadline, separate from the caller's timeout, so a frame
  // whose header was read is still finished.
  if (len > 0) ReadExact(frame.Body.data(), len, std::chrono::steady_clock::now() + std::chrono::seconds(5));
  if (FConversation >= 0) {
    std::vector<uint8_t> whole(header, header + 6);
    whole.insert(whole.end(), frame.Body.begin(), frame.Body.end());
    FCapture->Record(FConversation, false, whole);
  }
  return frame;
}

std::optional<TFrame> TFrameClient::ReceiveUntil(uint16_t id, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // One deadline covers every frame received, and frames with other IDs are dropped.
    if (left.count() <= 0) return std::nullopt;
    auto frame = Receive(left);
    if (!frame) return std::nullopt;
    if (frame->ID == id) return frame;
  }
}

bool TFrameClient::WaitClosed(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  try {
    while (std::chrono::steady_clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (!Receive(left)) return false;
    }
  } catch (const TPeerClosed&) {
    return true;
  }
  return false;
}
