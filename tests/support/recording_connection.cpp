#include "support/recording_connection.h"

void TRecordingSessionConnection::Send(const IKelPacket& packet) {
  if (!packet) return;
  std::span<const uint8_t> frame = packet->Frame();
  TFrame recorded;
  recorded.ID = packet->ID();
  recorded.Body.assign(frame.begin() + TKelPacket::kHeaderSize, frame.end());
  std::lock_guard lock(FLock);
  if (!FDisconnected) FFrames.push_back(std::move(recorded));
}

void TRecordingSessionConnection::Disconnect() {
  std::lock_guard lock(FLock);
  FDisconnected = true;
}

bool TRecordingSessionConnection::Connected() const {
  std::lock_guard lock(FLock);
  return !FDisconnected;
}

std::optional<TFrame> TRecordingSessionConnection::Take() {
  std::lock_guard lock(FLock);
  if (FFrames.empty()) return std::nullopt;
  TFrame frame = std::move(FFrames.front());
  FFrames.pop_front();
  return frame;
}

std::vector<TFrame> TRecordingSessionConnection::TakeAll() {
  std::lock_guard lock(FLock);
  std::vector<TFrame> frames(std::make_move_iterator(FFrames.begin()), std::make_move_iterator(FFrames.end()));
  FFrames.clear();
  return frames;
}

size_t TRecordingSessionConnection::Pending() const {
  std::lock_guard lock(FLock);
  return FFrames.size();
}
