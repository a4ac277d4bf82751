#include "net/net_context.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <stdexcept>

#include "base/ascii_text.h"
#include "net/http_get.h"

namespace {

bool IsAuto(const std::string& text) { return SameAsciiNoCase(text, "auto"); }

// A host name or dotted text as an IPv4 address, first number in the lowest byte.
uint32_t ResolveIPv4(const std::string& text) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (text.empty() || getaddrinfo(text.c_str(), nullptr, &hints, &res) != 0 || !res)
    throw std::runtime_error("cannot resolve " + text);
  // s_addr is in network order: its bytes in memory are a, b, c, d, which on a little-endian
  // machine is exactly the packed value; build it portably all the same.
  const auto* in = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
  uint32_t host = ntohl(in->sin_addr.s_addr);
  freeaddrinfo(res);
  return (host >> 24) | ((host >> 8) & 0xFF00) | ((host << 8) & 0xFF0000) | (host << 24);
}

}  // namespace

uint32_t AdvertisedAddressFor(const std::string& peerAddress, const TAdvertisedAddresses& addresses) {
  if (peerAddress == "127.0.0.1") return TAdvertisedAddresses::kLoopback;
  if (peerAddress.starts_with("192.168.")) return addresses.Local;
  return addresses.Global;
}

bool IsLocalTestPeer(const std::string& peerAddress) {
  return peerAddress == "127.0.0.1" || peerAddress.starts_with("192.168.");
}

TAdvertisedAddresses ResolveAdvertisedAddresses(const std::string& localIP, const std::string& globalIP,
                                                const std::string& echoUrl) {
  std::string local = IsAuto(localIP) ? "127.0.0.1" : localIP;
  std::string global = globalIP;
  if (IsAuto(globalIP)) {
    const std::string echoed = HttpGet(echoUrl);
    global = TrimAscii(echoed, " \t\r\n");
  }
  return {ResolveIPv4(local), ResolveIPv4(global)};
}

std::string DottedIPv4(uint32_t packed) {
  return std::to_string(packed & 0xFF) + '.' + std::to_string(packed >> 8 & 0xFF) + '.' +
         std::to_string(packed >> 16 & 0xFF) + '.' + std::to_string(packed >> 24);
}
