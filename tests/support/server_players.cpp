/*
 * Reads a player's frames up to the answer to a request sent now, so the test sees everything the
 * server sent before that answer.
 */
#include "support/server_players.h"

#include <stdexcept>

using namespace client;

std::vector<TFrame> ServerPlayers::SyncOn(TFrameClient& connection) {
  connection.Send(TMsgTimeReq());
  std::vector<TFrame> frames;
  // When Receive gives nothing the loop ends and the helper throws; the answer frame itself is not
  // returned.
  while (auto frame = connection.Receive()) {
    if (frame->ID == idTMsgTimeNtf) return frames;
    frames.push_back(std::move(*frame));
  }
  throw std::runtime_error("no answer to the clock request");
}

std::vector<TFrame> ServerPlayers::SyncComm(TWorldClient& player) {
  // The community service has no clock request; its echo answers in the same order.
  player.Comm.Send(TMsgCommEchoReq());
  std::vector<TFrame> frames;
  while (auto frame = player.Comm.Receive()) {
    if (frame->ID == idTMsgCommEchoNtf) return frames;
    frames.push_back(std::move(*frame));
  }
  throw std::runtime_error("no answer to the echo");
}

