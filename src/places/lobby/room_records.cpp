/*
 * Copies a room's state into the two wire records. The lobby-list record carries status, member
 * count and the password flag. The members' record carries the minimum count and the password
 * itself.
 */
#include "places/lobby/room_records.h"

#include "places/lobby/episode.h"
#include "places/lobby/lobby.h"
#include "places/lobby/wait_room.h"

TRoomInfo RoomInfoOf(const TWaitRoom& room) {
  TRoomInfo info;
  // IDs are cut to 16 bits, matching the Word the client knows a room by.
  info.ID = uint16_t(room.ID());
  info.LobbyID = uint16_t(room.Lobby().ID());
  info.Status = uint16_t(room.Status());
  info.Title = room.Title();
  // 0 when no episode has been chosen yet.
  info.EpisodeID = room.Episode() ? room.Episode()->ID() : 0;
  info.MaxUserCount = uint8_t(room.MaxUserCount());
  // Counts the characters inside a running instance as well, so a started room still shows its
  // players.
  info.CurrentUser = uint8_t(room.CurrentUser());
  info.CurrentTeamCount = room.CurrentTeamCount();
  info.HasPassword = room.HasPassword();
  info.CanPK = room.CanPK();
  info.IsWaiting = room.IsWaiting();
  info.ClearRate = uint8_t(room.ClearRate());
  return info;
}

TWaitRoomInfo WaitRoomInfoOf(const TWaitRoom& room) {
  TWaitRoomInfo info;
  info.ID = uint16_t(room.ID());
  info.LobbyID = uint16_t(room.Lobby().ID());
  info.Title = room.Title();
  info.EpisodeID = room.Episode() ? room.Episode()->ID() : 0;
  info.CanPK = room.CanPK();
  // Counts and rates are narrowed to a byte each.
  info.MinUserCount = uint8_t(room.MinUserCount());
  info.MaxUserCount = uint8_t(room.MaxUserCount());
  info.CurrentTeamCount = uint8_t(room.CurrentTeamCount());
  info.ClearRate = uint8_t(room.ClearRate());
  info.Password = room.Password();
  return info;
}
