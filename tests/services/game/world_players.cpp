/*
 * Helpers for the in-process world fixture. PositionReportsOf builds one request of each kind that
 * reports a cell, and PosCorrectionBody builds the expected correction bytes. SyncOn and SyncComm
 * send a marker request and collect everything received before its answer, throwing if the
 * connection runs dry first.
 */
#include "services/game/world_players.h"

#include <stdexcept>

#include "places/game_world.h"
#include "support/expected_bytes.h"
#include "world/accounts/chara_db.h"
#include "world/world_env.h"

using namespace client;

std::vector<TPositionReport> PositionReportsOf(TMapPoint cell) {
  // The second placing has no typed message here, so it is built from its ID with the cell written
  // by hand.
  auto placing2 = std::make_shared<TKelPacket>(idTMsgGameSetPos2Req);
  placing2->WriteMapPoint(cell);
  return {{"a step", MakePacket<TMsgGameMoveExReq>(cell, 0, 1)},
          {"a walk's end", MakePacket<TMsgGameMoveEndReq>(cell)},
          {"a placing", MakePacket<TMsgGameSetPosReq>(cell)},
          {"the second placing", placing2}};
}

std::vector<uint8_t> PosCorrectionBody(int32_t charaID, TMapPoint cell) {
  return TExpectedBytes().I32(charaID).I32(3).U16(cell.X).U16(cell.Y).Bytes();
}

void WorldPlayers::DriveClock() {
  // The lambda captures the fixture, so each later change to NowMs is seen by the world's clock
  // without calling this again.
  World().World().Charas().Env().Now = [this] { return NowMs; };
}

std::unique_ptr<TInProcessLogin> WorldPlayers::NewLogin() {
  auto login = std::make_unique<TInProcessLogin>(World());
  // An accepted version comes back as the int32_t alternative; any other answer stops the test
  // before a login is used.
  if (!std::holds_alternative<int32_t>(login->CheckVersion())) throw std::runtime_error("version refused");
  return login;
}

std::vector<TFrame> WorldPlayers::SyncOn(TInProcessConnection& connection) {
  connection.Send(TMsgTimeReq());
  std::vector<TFrame> frames;
  // An empty Receive ends the loop, which means the connection ran out before the clock answer
  // arrived.
  while (auto frame = connection.Receive()) {
    // The clock notice itself is dropped; it only marks where the server's earlier output ends.
    if (frame->ID == idTMsgTimeNtf) return frames;
    frames.push_back(std::move(*frame));
  }
  throw std::runtime_error("no answer to the clock request");
}

std::vector<TFrame> WorldPlayers::SyncComm(TInProcessPlayer& player) {
  // The community service has no clock request; its echo answers in the same order.
  player.Comm->Send(TMsgCommEchoReq());
  std::vector<TFrame> frames;
  while (auto frame = player.Comm->Receive()) {
    if (frame->ID == idTMsgCommEchoNtf) return frames;
    frames.push_back(std::move(*frame));
  }
  throw std::runtime_error("no answer to the echo");
}

