// Writers of the lobby blocks: one wait room's line in a lobby list and an episode's entry.
// The lobby and wait-room model fills a TRoomInfo from its room; the writers depend on nothing
// else. Free functions over TKelPacket, called under the global lock.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/kel_packet.h"

// What a lobby list shows of one wait room.
struct TRoomInfo {
  uint16_t ID = 0;
  uint16_t LobbyID = 0;          // the SubID of the lobby's episode gate
  uint16_t Status = 2;           // 1 with an episode, 2 without
  std::string Title;
  int32_t EpisodeID = 0;         // 0 without episode
  uint8_t MaxUserCount = 0;      // the episode's capacity, 0 without episode
  uint8_t CurrentUser = 0;       // in the room plus in its running episode
  int32_t CurrentTeamCount = 0;  // only its low byte is shown
  bool HasPassword = false;
  bool CanPK = false;            // the episode's kind is 2
  bool IsWaiting = false;
  uint8_t ClearRate = 0;
};

// 68 bytes.
void WriteRoomInfo(TKelPacket& packet, const TRoomInfo& room);
// 16 bytes: the episode ID and three constant factors.
void WriteEpisodeInfo(TKelPacket& packet, int32_t episodeID);
