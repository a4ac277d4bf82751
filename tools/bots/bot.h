// TBot: one simulated player: it registers an account and creates its character (or logs in to
// the account an earlier run with the same prefix made), joins, enters the school and community
// services (blocking, during the set-up), then walks at random inside its area (or, hunting,
// walks to the nearest monster it sees and attacks it; or, trading, stands and trades with its
// partner), chats, asks the server clock and answers field loads (non-blocking, driven by
// TBotLoop).
// Owned by the bot program; each bot is used by one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bot_stats.h"
#include "protocol/kel_packet.h"
#include "base/points.h"

namespace client {
class TWorldClient;
}
class TMapData;

using TBotClock = std::chrono::steady_clock;

class TFrameClient;
class TPcapCapture;

struct TBotConfig {
  std::string Host = "127.0.0.1";
  TPcapCapture* Capture = nullptr;  // records every bot's connections when given
  // The login services of the worlds the bots play in: bot i logs in through the (i/2 mod n)-th,
  // so the bots spread over the worlds and a trading pair stays in one.
  std::vector<uint16_t> LoginPorts{10000};
  std::string Prefix;             // account and character names are Prefix + index
  int32_t FieldID = 90;           // the field the bots walk on
  const TMapData* Map = nullptr;  // the walk grid of the bots' field
  int AreaLeft = 0, AreaTop = 0, AreaWidth = 0, AreaHeight = 0;  // where the bots walk
  bool Spread = false;            // each bot first goes to a random cell of the area
  std::chrono::milliseconds MoveEvery{400};
  std::chrono::milliseconds ChatEvery{5000};
  std::chrono::milliseconds TimeEvery{1000};
  // Hunting: walk to monsters and attack them (the character needs a weapon), revive after death.
  bool Hunt = false;
  std::chrono::milliseconds AttackEvery{800};
  // Trading: bots 2k and 2k+1 stand still and hand one consumable back and forth in whole trades
  // (request, acceptance, basket, both confirmations, both completions), each side giving in turn.
  bool Trade = false;
  std::chrono::milliseconds TradeEvery{200};
};

class TBot {
 public:
  TBot(const TBotConfig& config, int index);
  ~TBot();
  TBot(const TBot&) = delete;
  TBot& operator=(const TBot&) = delete;

  // Login, character, join, school and community entry. False (with the error counted) when a
  // step fails; the bot then takes no part in the run.
  bool SetUp(TBotStats& stats);

  bool Alive() const { return FSchoolLink.Socket >= 0; }
  int32_t CharaID() const { return FCharaID; }
  // Trading: the partner's character, and whether this bot gives first.
  void SetPartner(int32_t charaID, bool givesFirst);
  int SchoolSocket() const { return FSchoolLink.Socket; }
  int CommSocket() const { return FCommLink.Socket; }

  // Reads what a socket has and handles every complete frame. False when the connection ended.
  bool OnReadable(int socket, TBotStats& stats);
  // The run begins: the first step, chat line and clock request each come at a random moment
  // of their interval, so that the bots never act in step (however long the set-up took).
  void BeginRun(TBotClock::time_point now);
  // Sends what is due (moves, chat, clock requests) and flushes pending output.
  void OnTimer(TBotClock::time_point now, TBotStats& stats);
  // Closes both connections, counting the cause when one is given.
  void Drop(TBotStats& stats, const char* cause);

 private:
  struct TLink {
    int Socket = -1;
    int Conversation = -1;  // in FConfig.Capture, when the bots record
    std::vector<uint8_t> In;
    std::vector<uint8_t> Out;
  };
  TLink& LinkOf(int socket) { return socket == FSchoolLink.Socket ? FSchoolLink : FCommLink; }
  void Send(TLink& link, const TKelPacket& packet, TBotStats& stats);
  void Flush(TLink& link);
  // Hands a connection set up by our client over to the bot's own loop.
  void TakeOver(TLink& link, TFrameClient& client);
  void Record(TLink& link, bool toServer, const uint8_t* bytes, size_t count);
  void CloseLinks();
  void HandleFrame(TLink& link, uint16_t id, const uint8_t* body, size_t size, TBotStats& stats);
  void Step(TBotStats& stats);
  // Towards the nearest known monster, attacking it from a neighbour cell; a random step when
  // no monster is known.
  void HuntStep(TBotClock::time_point now, TBotStats& stats);
  void HandleHuntFrame(uint16_t id, const uint8_t* body, size_t size, TBotStats& stats);
  void TradeStep(TBotClock::time_point now, TBotStats& stats);
  void HandleTradeFrame(uint16_t id, TBotStats& stats);
  bool InArea(int x, int y) const;

  // Moves to a random walkable cell of the area with the move command (blocking).
  void GoToStart(client::TWorldClient& client);

  const TBotConfig& FConfig;
  int FIndex;
  std::mt19937 FRandom;
  TMapPoint FPos;
  bool FLoading = false;
  TLink FSchoolLink, FCommLink;
  TBotClock::time_point FNextMove, FNextChat, FNextTime;
  TBotClock::time_point FTimeAsked;
  bool FTimePending = false;
  int32_t FCharaID = 0;
  std::map<int32_t, TMapPoint> FMonsters;  // the monsters the bot has seen, where last seen
  TBotClock::time_point FNextAttack;
  bool FDead = false;
  int32_t FPartnerID = 0;
  bool FGiver = false;        // this bot gives in the next trade
  bool FTrading = false;      // a trade this bot asked for is under way
  TBotClock::time_point FNextTrade, FTradeAsked;
};
