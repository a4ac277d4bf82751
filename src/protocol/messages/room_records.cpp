/*
 * Writes the fixed-size lobby blocks for a wait room's list line and an episode's entry. Both
 * writers append directly to the given packet.
 */
#include "protocol/messages/room_records.h"

namespace {
constexpr int kRoomTitleBytes = 42;
}  // namespace

void WriteRoomInfo(TKelPacket& packet, const TRoomInfo& room) {
  packet.WriteWord(room.ID);
  packet.WriteWord(room.LobbyID);
  packet.WriteWord(room.Status);
  // The title fills a 42-byte wide field. 6 bytes of words, 42 of title, 4 of episode, 3 count
  // bytes, 4 flag bytes, 1 rate byte and 8 of floats give 68 bytes.
  packet.WriteWStr(room.Title, kRoomTitleBytes);
  packet.WriteInt32(room.EpisodeID);
  packet.WriteByte(room.MaxUserCount);
  packet.WriteByte(room.CurrentUser);
  packet.WriteByte(uint8_t(room.CurrentTeamCount));
  packet.WriteByteBool(room.HasPassword);
  packet.WriteByteBool(room.CanPK);
  // The third flag is always false.
  packet.WriteByteBool(false);
  packet.WriteByteBool(room.IsWaiting);
  packet.WriteByte(room.ClearRate);
  packet.WriteSingle(0.0f);
  packet.WriteSingle(1.0f);
}

void WriteEpisodeInfo(TKelPacket& packet, int32_t episodeID) {
  packet.WriteInt32(episodeID);
  // Each episode entry ends with three constant factors, 0, 1 and 1.
  packet.WriteSingle(0.0f);
  packet.WriteSingle(1.0f);
  packet.WriteSingle(1.0f);
}
