/*
 * Queues what a session sends until the test takes it, and records whether the connection was
 * closed. One mutex guards both, so sessions on other threads can send while the test reads.
 */
#include "support/recording_connection.h"

namespace {

TFrame FrameOf(const TKelPacket& packet) {
  std::span<const uint8_t> frame = packet.Frame();
  // The ID is kept apart, and the body starts after the length and ID header.
  return {packet.ID(), {frame.begin() + TKelPacket::kHeaderSize, frame.end()}};
}

}  // namespace

void TRecordingSessionConnection::Send(const IKelPacket& packet) {
  // An empty packet is ignored; after Disconnect nothing more is queued.
  if (!packet) return;
  std::lock_guard lock(FLock);
  if (!FDisconnected) FPackets.push_back(packet);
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
  if (FPackets.empty()) return std::nullopt;
  TFrame frame = FrameOf(*FPackets.front());
  FPackets.pop_front();
  return frame;
}

std::vector<TFrame> TRecordingSessionConnection::TakeAll() {
  std::lock_guard lock(FLock);
  std::vector<TFrame> frames;
  frames.reserve(FPackets.size());
  for (const IKelPacket& packet : FPackets) frames.push_back(FrameOf(*packet));
  FPackets.clear();
  return frames;
}

void TRecordingSessionConnection::DropAll() {
  std::lock_guard lock(FLock);
  FPackets.clear();
}

size_t TRecordingSessionConnection::Pending() const {
  std::lock_guard lock(FLock);
  return FPackets.size();
}
