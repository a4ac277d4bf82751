// THostile: the soak mode's hostile clients. Each runs on its own thread until the time is up,
// from a loopback address other than 127.0.0.1 (so the server's per-address bounds apply to it),
// and in turn: sends random bytes, sends valid requests with bytes flipped, floods one
// connection with small frames, or leaves connections open without a word (the oldest of those
// closed beyond a bound). It counts the frames and connections it made.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct THostileCounts {
  std::atomic<uint64_t> Frames{0};
  std::atomic<uint64_t> Connections{0};
  std::atomic<uint64_t> Refused{0};  // connections the server closed or refused at once
};

struct THostileConfig {
  std::string Host = "127.0.0.1";
  std::vector<uint16_t> Ports;    // the services to attack
  std::string SourceAddress;      // e.g. "127.0.0.2"
  int MaxHalfOpen = 40;           // silent connections kept open at once
  unsigned Seed = 1;
};

// Runs until `until`; adds to `counts`.
void RunHostile(const THostileConfig& config, std::chrono::steady_clock::time_point until,
                THostileCounts& counts);
