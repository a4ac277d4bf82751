#include "services/game/world_players.h"

#include <stdexcept>

using namespace client;

std::unique_ptr<TInProcessLogin> WorldPlayers::NewLogin() {
  auto login = std::make_unique<TInProcessLogin>(World());
  if (!std::holds_alternative<int32_t>(login->CheckVersion())) throw std::runtime_error("version refused");
  return login;
}

std::vector<TFrame> WorldPlayers::SyncOn(TInProcessConnection& connection) {
  connection.Send(TMsgTimeReq());
  std::vector<TFrame> frames;
  while (auto frame = connection.Receive()) {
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

