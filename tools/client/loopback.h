// Loopback helpers for tests, benchmarks and bots that run servers on this machine.
// Stateless; any thread.
#pragma once

#include <cstdint>

// A loopback port nobody listens on at the moment of the call.
uint16_t FreeLoopbackPort();
// A socket listening on 127.0.0.1 at a free port, which is stored in `port`. Throws on failure.
int ListenLoopback(uint16_t& port, int backlog = 16);
// A socket connected to 127.0.0.1:port (blocking connect), or -1 when it fails.
int ConnectLoopback(uint16_t port);
