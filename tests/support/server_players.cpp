#include "support/server_players.h"

#include <stdexcept>

using namespace client;

std::vector<TFrame> ServerPlayers::SyncOn(TFrameClient& connection) {
  connection.Send(TMsgTimeReq());
  std::vector<TFrame> frames;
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

std::vector<TFrame> ServerPlayers::OfID(const std::vector<TFrame>& frames, uint16_t id) {
  std::vector<TFrame> found;
  for (const TFrame& f : frames)
    if (f.ID == id) found.push_back(f);
  return found;
}

std::vector<uint16_t> ServerPlayers::IDs(const std::vector<TFrame>& frames) {
  std::vector<uint16_t> ids;
  for (const TFrame& f : frames) ids.push_back(f.ID);
  return ids;
}
