/*
 * Opens IPv4 loopback sockets for local tests. BindFree lets the kernel choose a port by binding
 * port 0 and then reads the port back, and the public helpers build on it.
 */
#include "client/loopback.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A socket bound to a free loopback port, and that port.
int BindFree(uint16_t& port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s >= 0) close(s);
    throw std::runtime_error("no free loopback port");
  }
  port = ntohs(a.sin_port);
  return s;
}

}  // namespace

uint16_t FreeLoopbackPort() {
  uint16_t port = 0;
  // The socket is closed before returning, so another process may take the port before the caller
  // uses it.
  close(BindFree(port));
  return port;
}

int ListenLoopback(uint16_t& port, int backlog) {
  int s = BindFree(port);
  if (listen(s, backlog) != 0) {
    close(s);
    throw std::runtime_error("cannot listen on loopback");
  }
  return s;
}

int ConnectLoopback(uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(port);
  if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
  // On failure the socket is closed and -1 is returned rather than an exception.
  if (s >= 0) close(s);
  return -1;
}
