/*
 * Drives one simulated player. SetUp joins through a blocking client, then takes over its two
 * sockets and makes them non-blocking. After that, BeginRun staggers the first deadlines, OnTimer
 * sends the moves, chat lines, clock requests and trade steps that are due, and OnReadable cuts
 * the incoming bytes into frames for HandleFrame, which also feeds the hunt and trade handlers.
 * Outgoing frames wait in each link's Out buffer and leave through Flush, which is tried again at
 * the end of every timer turn. FPos changes as soon as a move is sent, and FLoading holds moves
 * and trades back while a field load is under way.
 */
#include "bot.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "client/world_client.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/pcap_capture.h"
#include "data/map_data.h"

using namespace client;

namespace {

// Marks the bots' own chat lines; the microsecond clock reading that follows it lets a receiving
// bot measure the delivery time.
constexpr const char* kChatPrefix = "bot:";
// What trading bots hand over: one strawberry milk (a new character is given 20).
constexpr uint32_t kTradedItem = 0x3000000u | 10005;
// A trade this long without its completion is cancelled and asked for again.
constexpr auto kTradeTimeout = std::chrono::seconds(5);

// Adds O_NONBLOCK to the flags the socket already has instead of replacing them.
void MakeNonBlocking(int socket) { fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK); }

// Both the sender and the reader of a chat line use this same TBotClock reading, so their
// difference is the delivery time in microseconds.
int64_t MicrosNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(TBotClock::now().time_since_epoch()).count();
}

}  // namespace

// The seed depends on the index only, so each bot draws its own sequence and a run with the same
// indices repeats it.
TBot::TBot(const TBotConfig& config, int index)
    : FConfig(config), FIndex(index), FRandom(uint32_t(index) * 2654435761u + 17) {}

TBot::~TBot() { CloseLinks(); }

// Each socket and capture conversation is reset to -1 after closing, so a second call (Drop, then
// the destructor) closes nothing twice; a closed school socket also makes Alive false.
void TBot::CloseLinks() {
  for (TLink* link : {&FSchoolLink, &FCommLink}) {
    if (link->Socket >= 0) close(link->Socket);
    link->Socket = -1;
    if (link->Conversation >= 0) FConfig.Capture->Close(link->Conversation);
    link->Conversation = -1;
  }
}

// The conversation is read before the socket is released; from here on the link holds the socket
// and CloseLinks closes it.
void TBot::TakeOver(TLink& link, TFrameClient& client) {
  link.Conversation = client.Conversation();
  link.Socket = client.ReleaseSocket();
}

// Only bytes actually written or read are recorded, in the order they passed the socket, so the
// capture follows the wire.
void TBot::Record(TLink& link, bool toServer, const uint8_t* bytes, size_t count) {
  if (link.Conversation >= 0) FConfig.Capture->Record(link.Conversation, toServer, {bytes, count});
}

bool TBot::SetUp(TBotStats& stats) {
  try {
    TWorldClient client(FConfig.Host, FConfig.Capture);
    std::string name = FConfig.Prefix + std::to_string(FIndex);
    // Bots come in pairs per port: with three ports, bots 4 and 5 both use index 4/2 % 3 = 2.
    uint16_t loginPort = FConfig.LoginPorts[size_t(FIndex / 2) % FConfig.LoginPorts.size()];
    try {
      client.Join(loginPort, name);
    } catch (const std::runtime_error& e) {
      // The account of an earlier run with the same prefix: log in to it.
      if (std::string_view(e.what()).rfind("registration answered", 0) != 0) throw;
      // Only an error whose message begins with "registration answered" leads to Rejoin; any other
      // failure goes on to the outer handler.
      client.Rejoin(loginPort, name);
    }
    client.EnterAndLoad();
    client.EnterComm();
    FPos = client.Position();
    FCharaID = client.CharaID();
    if (FConfig.Spread) GoToStart(client);
    // The sockets are taken over last, after every blocking step has worked, and become
    // non-blocking only once the bot's own loop owns them.
    TakeOver(FSchoolLink, client.School);
    TakeOver(FCommLink, client.Comm);
  } catch (const std::exception& e) {
    // Each distinct failure message gets its own counter.
    stats.Errors[std::string("set-up: ") + e.what()]++;
    return false;
  }
  MakeNonBlocking(FSchoolLink.Socket);
  MakeNonBlocking(FCommLink.Socket);
  return true;
}

void TBot::BeginRun(TBotClock::time_point now) {
  // The offsets lie in [0, interval) milliseconds: with MoveEvery at 400, the first move comes 0
  // to 399 ms after now.
  FNextMove = now + std::chrono::milliseconds(FRandom() % FConfig.MoveEvery.count());
  FNextChat = now + std::chrono::milliseconds(FRandom() % FConfig.ChatEvery.count());
  FNextTime = now + std::chrono::milliseconds(FRandom() % FConfig.TimeEvery.count());
}

void TBot::GoToStart(TWorldClient& client) {
  // A random walkable cell of the area, reached with the move command.
  for (int tries = 0; tries < 1000; ++tries) {
    // At most 1000 random cells are tried; if none of them is walkable the bot gives up, even when
    // the area does hold a walkable cell it missed.
    int x = FConfig.AreaLeft + int(FRandom() % uint32_t(FConfig.AreaWidth));
    int y = FConfig.AreaTop + int(FRandom() % uint32_t(FConfig.AreaHeight));
    if (!FConfig.Map->CanMove(x, y)) continue;
    client.School.Send(TMsgGameChatReq("/goto " + std::to_string(FConfig.FieldID) + " " + std::to_string(x) +
                                       " " + std::to_string(y)));
    // The bot waits for the server's field load and reads back the position the client reports.
    client.AwaitFieldLoading();
    client.LoadField();
    FPos = client.Position();
    return;
  }
  throw std::runtime_error("no walkable cell in the area");
}

void TBot::SetPartner(int32_t charaID, bool givesFirst) {
  FPartnerID = charaID;
  FGiver = givesFirst;
  // The first trade comes at a random moment within TradeEvery, so the pairs do not all ask at
  // once.
  FNextTrade = TBotClock::now() + std::chrono::milliseconds(FRandom() % FConfig.TradeEvery.count());
}

void TBot::TradeStep(TBotClock::time_point now, TBotStats& stats) {
  // Only the giving side of a paired bot asks for trades; the taker just answers in
  // HandleTradeFrame.
  if (!FGiver || !FPartnerID) return;
  // A request left unanswered for longer than kTradeTimeout is cancelled and counted as a failure.
  // If FNextTrade has already passed, the same call then asks again.
  if (FTrading && now - FTradeAsked > kTradeTimeout) {
    Send(FSchoolLink, TEmptyRequest(idTMsgGameTradeCancelReq), stats);
    ++stats.TradeFailures;
    FTrading = false;
  }
  if (FTrading || now < FNextTrade) return;
  Send(FSchoolLink, TMsgGameTradeRequestReq(FPartnerID), stats);
  FTrading = true;
  FTradeAsked = now;
}

// Both sides confirm as soon as the basket stands: the giver right after filling it, the taker
// once it has seen it. Each completion notice turns the roles round.
void TBot::HandleTradeFrame(uint16_t id, TBotStats& stats) {
  switch (id) {
    case idTMsgGameTradeResponseReq:
      // Every incoming trade request is accepted.
      Send(FSchoolLink, TMsgGameTradeResponseAns(1), stats);
      break;
    case idTMsgGameTradeOtherSideAttendNtf:
      if (!FGiver) break;
      // The giver fills the basket with one kTradedItem and confirms in the same burst.
      Send(FSchoolLink, TMsgGameTradeBasketReq(kTradedItem, 1), stats);
      Send(FSchoolLink, TEmptyRequest(idTMsgGameTradeOkReq), stats);
      Send(FSchoolLink, TEmptyRequest(idTMsgGameTradeCompleteReq), stats);
      break;
    case idTMsgGameTradeOtherSideBasketInfoNtf:
      if (FGiver) break;
      Send(FSchoolLink, TEmptyRequest(idTMsgGameTradeOkReq), stats);
      Send(FSchoolLink, TEmptyRequest(idTMsgGameTradeCompleteReq), stats);
      break;
    case idTMsgGameTradeCompleteNtf:
      // Only the side that gave counts the trade, and both sides wait a full TradeEvery before the
      // next one.
      if (FGiver) ++stats.Trades;
      FGiver = !FGiver;
      FTrading = false;
      FNextTrade = TBotClock::now() + FConfig.TradeEvery;
      break;
    case idTMsgGameTradeFailedNtf:
      // A failure notice counts only for a giver with a request under way; the taker ignores it.
      if (FGiver && FTrading) {
        ++stats.TradeFailures;
        FTrading = false;
        FNextTrade = TBotClock::now() + FConfig.TradeEvery;
      }
      break;
    default:
      break;
  }
}

bool TBot::InArea(int x, int y) const {
  // The cell must lie inside the configured rectangle (left and top inclusive, right and bottom
  // exclusive) and be walkable.
  return x >= FConfig.AreaLeft && x < FConfig.AreaLeft + FConfig.AreaWidth && y >= FConfig.AreaTop &&
         y < FConfig.AreaTop + FConfig.AreaHeight && FConfig.Map->CanMove(x, y);
}

void TBot::Send(TLink& link, const TKelPacket& packet, TBotStats& stats) {
  // Nothing is queued or counted once the link is closed; FramesSent counts queued frames, not
  // bytes written.
  if (link.Socket < 0) return;
  auto frame = packet.Frame();
  link.Out.insert(link.Out.end(), frame.begin(), frame.end());
  ++stats.FramesSent;
  Flush(link);
}

void TBot::Flush(TLink& link) {
  while (!link.Out.empty() && link.Socket >= 0) {
    ssize_t n = send(link.Socket, link.Out.data(), link.Out.size(), MSG_NOSIGNAL);
    // What is left stays in Out and goes out with the next Flush call, at the latest at the end of
    // the next timer turn.
    if (n <= 0) return;  // the socket is full (or failing; the read side will tell)
    Record(link, true, link.Out.data(), size_t(n));
    link.Out.erase(link.Out.begin(), link.Out.begin() + n);
  }
}

void TBot::Step(TBotStats& stats) {
  static constexpr int8_t kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // The directions are tried in turn from a random start, wrapping around: with first = 6 the
  // order is 6, 7, 0, 1 and so on. If no neighbour is in the area, nothing is sent.
  int first = int(FRandom() % 8);
  for (int i = 0; i < 8; ++i) {
    const int8_t* d = kDirs[(first + i) % 8];
    int x = FPos.X + d[0], y = FPos.Y + d[1];
    if (!InArea(x, y)) continue;
    // The message carries the old position and the step, and FPos moves at once without waiting
    // for the server.
    Send(FSchoolLink, TMsgGameMoveExReq(FPos, d[0], d[1]), stats);
    FPos = {uint16_t(x), uint16_t(y)};
    return;
  }
}

void TBot::OnTimer(TBotClock::time_point now, TBotStats& stats) {
  if (!Alive()) return;
  if (FConfig.Trade) {
    // Trading bots never walk; moves and trades both wait while a field load is under way, but
    // chat and clock requests go on.
    if (!FLoading) TradeStep(now, stats);
  } else if (!FLoading && now >= FNextMove) {
    if (FConfig.Hunt) HuntStep(now, stats);
    else Step(stats);
    // Adding the interval keeps a steady cadence; after a stall, the deadline is set from now so
    // no burst of catch-up moves follows. With FNextMove 1000, MoveEvery 400 and now 2000, the
    // step gives 1400, so 2400 is used.
    FNextMove += FConfig.MoveEvery;
    if (FNextMove < now) FNextMove = now + FConfig.MoveEvery;
  }
  if (now >= FNextChat) {
    Send(FSchoolLink, TMsgGameChatReq(kChatPrefix + std::to_string(MicrosNow())), stats);
    FNextChat += FConfig.ChatEvery;
    if (FNextChat < now) FNextChat = now + FConfig.ChatEvery;
  }
  // Only one clock request is out at a time; while it is pending, FNextTime stays in the past, so
  // the next request goes out on the first timer turn after the answer.
  if (now >= FNextTime && !FTimePending) {
    FTimeAsked = now;
    FTimePending = true;
    Send(FSchoolLink, TMsgTimeReq(), stats);
    FNextTime += FConfig.TimeEvery;
    if (FNextTime < now) FNextTime = now + FConfig.TimeEvery;
  }
  Flush(FSchoolLink);
  Flush(FCommLink);
}

bool TBot::OnReadable(int socket, TBotStats& stats) {
  TLink& link = LinkOf(socket);
  uint8_t buffer[65536];
  while (true) {
    ssize_t n = recv(socket, buffer, sizeof buffer, 0);
    // A zero-byte read means the peer closed the connection.
    if (n == 0) return false;
    if (n < 0) {
      // The socket is drained until it would block, and an interrupted read is simply retried.
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      return false;
    }
    stats.BytesReceived += uint64_t(n);
    Record(link, false, buffer, size_t(n));
    link.In.insert(link.In.end(), buffer, buffer + n);
  }
  size_t pos = 0;
  while (link.In.size() - pos >= TKelPacket::kHeaderSize) {
    const uint8_t* p = link.In.data() + pos;
    // The header starts with the body length, little-endian, followed by the message ID at bytes 4
    // and 5.
    uint32_t length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // An incomplete frame stays in In until more bytes arrive.
    if (link.In.size() - pos < TKelPacket::kHeaderSize + length) break;
    uint16_t id = uint16_t(p[4] | p[5] << 8);
    HandleFrame(link, id, p + TKelPacket::kHeaderSize, length, stats);
    pos += TKelPacket::kHeaderSize + length;
  }
  // All handled frames are removed at once, leaving any partial frame at the front.
  link.In.erase(link.In.begin(), link.In.begin() + pos);
  return true;
}

void TBot::HandleFrame(TLink& link, uint16_t id, const uint8_t* body, size_t size, TBotStats& stats) {
  ++stats.FramesReceived;
  ++stats.ReceivedByID[id];
  auto now = TBotClock::now();
  // The hunt and trade handlers see every frame before the shared cases below.
  if (FConfig.Hunt) HandleHuntFrame(id, body, size, stats);
  if (FConfig.Trade) HandleTradeFrame(id, stats);
  switch (id) {
    case idTMsgTimeNtf:
      if (FTimePending) {
        // The round trip is stored in milliseconds.
        stats.TimeRoundTrip.Add(std::chrono::duration<double, std::milli>(now - FTimeAsked).count());
        FTimePending = false;
      }
      break;
    case idTMsgGameChatNtf: {
      // Only the bots' own lines carry a time: read the text in place (it follows the fixed
      // head, an argument count that is 0 for them, and its length).
      constexpr size_t kTextAt = 4 + 4 + 4 + 26 + 4 + 2 + 2;
      if (size < kTextAt || body[kTextAt - 4] != 0 || body[kTextAt - 3] != 0) break;
      std::string text;
      // Characters are two bytes wide and only the low byte of each is kept. Reading stops at a
      // zero, at the end of the body, or after 32 characters.
      for (size_t i = kTextAt; i + 1 < size && body[i] != 0 && text.size() < 32; i += 2) text += char(body[i]);
      if (text.rfind(kChatPrefix, 0) == 0) {
        int64_t sent = std::strtoll(text.c_str() + std::strlen(kChatPrefix), nullptr, 10);
        stats.ChatDelivery.Add(double(MicrosNow() - sent) / 1000.0);
      }
      break;
    }
    case idTMsgGameFieldLoadingStartNtf:
      FLoading = true;
      // The load is acknowledged at once; FLoading stays set until the info-done notice.
      Send(FSchoolLink, TMsgGameFieldLoadingDoneReq(), stats);
      break;
    case idTMsgGameFieldInfoDoneNtf:
      FLoading = false;
      break;
    default:
      break;
  }
}

namespace {
int32_t Int32At(const uint8_t* body, size_t size, size_t at) {
  // Reads a little-endian value, giving 0 when it would run past the body.
  if (at + 4 > size) return 0;
  return int32_t(uint32_t(body[at]) | uint32_t(body[at + 1]) << 8 | uint32_t(body[at + 2]) << 16 |
                 uint32_t(body[at + 3]) << 24);
}
TMapPoint PointAt(const uint8_t* body, size_t size, size_t at) {
  // Gives a default point when the four bytes would run past the body.
  if (at + 4 > size) return {};
  return {uint16_t(body[at] | body[at + 1] << 8), uint16_t(body[at + 2] | body[at + 3] << 8)};
}
}  // namespace

void TBot::HandleHuntFrame(uint16_t id, const uint8_t* body, size_t size, TBotStats& stats) {
  switch (id) {
    case idTMsgGameMonSpawnNtf:
    case idTMsgGameMonInfoNtf:
      FMonsters[Int32At(body, size, 0)] = PointAt(body, size, 16);
      break;
    case idTMsgGameMonMoveNtf:
      FMonsters[Int32At(body, size, 0)] = PointAt(body, size, 8);  // where the step goes
      break;
    case idTMsgGameHuntMonDeadNtf:
      FMonsters.erase(Int32At(body, size, 0));
      // A kill counts only when the ID at offset 8 is this bot's character; a negative experience
      // value counts as 0.
      if (Int32At(body, size, 8) == FCharaID) {
        ++stats.Kills;
        stats.Experience += uint64_t(std::max(0, Int32At(body, size, 12)));
      }
      break;
    case idTMsgGameTriggerActionNtf:
      // A removed monster: kind 3, 1, then its ID.
      if (Int32At(body, size, 0) == 3) FMonsters.erase(Int32At(body, size, 8));
      break;
    case idTMsgGameDieCharNtf:
      // FDead makes a repeated death notice count once; the bot forgets all monsters and asks to
      // be revived.
      if (Int32At(body, size, 0) == FCharaID && !FDead) {
        FDead = true;
        ++stats.Deaths;
        FMonsters.clear();
        Send(FSchoolLink, TMsgGameRevivalCharSchoolReq(), stats);
      }
      break;
    case idTMsgGameWarpAns:
      FLoading = true;
      // The destination is taken from the answer, and the bot stays in the loading state until the
      // warp result, which also ends the dead state.
      FPos = PointAt(body, size, 8);
      FMonsters.clear();
      Send(FSchoolLink, TMsgGameWarpDoneReq(), stats);
      break;
    case idTMsgGameWarpResultNtf:
      FLoading = false;
      FDead = false;
      break;
    default:
      break;
  }
}

void TBot::HuntStep(TBotClock::time_point now, TBotStats& stats) {
  if (FDead) return;
  const std::pair<const int32_t, TMapPoint>* nearest = nullptr;
  int best = 0;
  for (const auto& entry : FMonsters) {
    // The distance is the larger of the two axis distances. On a tie the first entry wins, which
    // in the ordered map is the lower monster ID.
    int d = std::max(std::abs(int(entry.second.X) - FPos.X), std::abs(int(entry.second.Y) - FPos.Y));
    if (nearest && d >= best) continue;
    nearest = &entry;
    best = d;
  }
  if (!nearest || best > 24) {
    Step(stats);
    return;
  }
  TMapPoint m = nearest->second;
  // An adjacent monster is attacked at most once per AttackEvery; in between, the bot stands
  // still.
  if (best <= 1) {
    if (now < FNextAttack) return;
    FNextAttack = now + FConfig.AttackEvery;
    TAttackTargetRec target{2, nearest->first, m.X, m.Y};
    Send(FSchoolLink, TMsgGameAttackReq(0, target, {target}), stats);
    ++stats.Attacks;
    return;
  }
  // One step towards the monster, trying the direct cell first and then its two neighbours.
  int dx = (m.X > FPos.X) - (m.X < FPos.X), dy = (m.Y > FPos.Y) - (m.Y < FPos.Y);
  const int8_t tries[3][2] = {{int8_t(dx), int8_t(dy)}, {int8_t(dx), 0}, {0, int8_t(dy)}};
  for (const auto& d : tries) {
    if (d[0] == 0 && d[1] == 0) continue;
    int x = FPos.X + d[0], y = FPos.Y + d[1];
    if (!FConfig.Map->CanMove(x, y)) continue;
    Send(FSchoolLink, TMsgGameMoveExReq(FPos, d[0], d[1]), stats);
    FPos = {uint16_t(x), uint16_t(y)};
    return;
  }
  Step(stats);
}

void TBot::Drop(TBotStats& stats, const char* cause) {
  // Errors are counted only when a cause is given; the links close either way.
  if (cause) stats.Errors[cause]++;
  CloseLinks();
}
