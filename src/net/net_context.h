// TNetContext: what every service of the process shares: the io_context, the global lock that
// serialises connect, message and disconnect handling with the world, the "LocalTest" rule, the
// advertised addresses and the recording of chosen accounts. Owned by TMorvane (or a test);
// fixed before the services open.
#pragma once

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <string>

#include "base/global_lock.h"

class TFrameCapture;

// Two IPv4 addresses, each packed with the first number of the dotted text in the lowest byte.
struct TAdvertisedAddresses {
  static constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1
  uint32_t Local = kLoopback;
  uint32_t Global = kLoopback;
};

// What one peer may hold of a service. A real player holds one connection per service and sends
// its first message (the version check or the entry) as soon as it connects; these bounds stop a
// peer that opens connections by the hundred or opens them and says nothing.
struct TConnectionLimits {
  // A connection that has sent no frame this long after its connect is closed.
  std::chrono::milliseconds FirstMessageTimeout{30'000};
  // Connections one address may have open on one service at once; more are closed at connect.
  // Generous for many players behind one shared router.
  int MaxPerAddress = 64;
  // The machine itself (127.0.0.1: the operator's tools and load bots) has no per-address bound.
  bool ExemptLoopback = true;
};

struct TNetContext {
  asio::io_context& Io;
  TGlobalLock& GlobalLock;
  bool LocalTest = false;
  TAdvertisedAddresses Addresses;
  TConnectionLimits Limits;
  TFrameCapture* Capture = nullptr;  // null: no connection is recorded
};

// The address a client with this peer address is to connect to for another service: loopback
// for "127.0.0.1", the local address for a 192.168. peer, the global one for everyone else.
uint32_t AdvertisedAddressFor(const std::string& peerAddress, const TAdvertisedAddresses& addresses);

// Whether a peer may connect while "LocalTest" is on: loopback 127.0.0.1 and 192.168. only.
bool IsLocalTestPeer(const std::string& peerAddress);

// Works out the two advertised addresses from the "LocalIP" and "GlobalIP" settings: "auto"
// (any case) means 127.0.0.1 for the local one and, for the global one, the body of an HTTP GET
// to the address-echo service at echoUrl. Host names and dotted texts are resolved as IPv4.
// Throws std::runtime_error when an address cannot be worked out.
TAdvertisedAddresses ResolveAdvertisedAddresses(const std::string& localIP, const std::string& globalIP,
                                                const std::string& echoUrl);
// A packed address as dotted text ("a.b.c.d"), which ResolveAdvertisedAddresses reads back.
std::string DottedIPv4(uint32_t packed);

// The address-echo service asked for "auto" unless the command line names another.
inline constexpr const char* kDefaultIpEchoUrl = "http://checkip.amazonaws.com/";
