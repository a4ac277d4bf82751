// TBotStats: what the load bots measure: frames sent and received (by message ID), latency
// samples (time request round trips, chat delivery), and errors by kind. One instance per bot
// thread, merged at the end; not shared between threads while running.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TLatencySamples {
 public:
  void Add(double ms) { FSamples.push_back(ms); }
  void Merge(const TLatencySamples& other);
  size_t Count() const { return FSamples.size(); }
  // The value below which the given fraction of samples lie (0 when there are none).
  double Percentile(double fraction);
  double Max();

 private:
  std::vector<double> FSamples;
  bool FSorted = true;
};

struct TBotStats {
  uint64_t FramesSent = 0;
  uint64_t FramesReceived = 0;
  uint64_t BytesReceived = 0;
  std::vector<uint64_t> ReceivedByID = std::vector<uint64_t>(65536, 0);  // by message ID
  TLatencySamples TimeRoundTrip;  // 20006 request to its answer, ms
  TLatencySamples ChatDelivery;   // a bot's chat line until another bot reads it, ms
  std::map<std::string, uint64_t> Errors;
  // Hunting: attacks sent, monsters this bot was credited with, deaths, experience gained.
  uint64_t Attacks = 0;
  uint64_t Kills = 0;
  uint64_t Deaths = 0;
  uint64_t Experience = 0;
  // Trading: trades completed (counted by the giver), refused or timed out.
  uint64_t Trades = 0;
  uint64_t TradeFailures = 0;

  void Merge(const TBotStats& other);
  uint64_t ErrorCount() const;
};
