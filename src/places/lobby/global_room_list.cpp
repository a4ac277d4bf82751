/*
 * Keeps the server-wide list of wait rooms. Rooms add and remove themselves as they are built and
 * destroyed. Room numbers are handed out by scanning the living rooms. The frame loop walks a
 * snapshot and rechecks each room, because an update can free rooms during the walk.
 */
#include "places/lobby/global_room_list.h"

#include <algorithm>
#include <exception>

#include "base/log.h"
#include "places/episode/episode_instance.h"
#include "places/lobby/lobby_moves.h"
#include "places/lobby/wait_room.h"

bool TGlobalRoomList::Contains(const TWaitRoom* room) const {
  return std::find(FRooms.begin(), FRooms.end(), room) != FRooms.end();
}

uint16_t TGlobalRoomList::NextRoomID() {
  // One flag per possible Word value. For example, with rooms 1 and 2 living and the last ID 1,
  // the loop passes over 2 and returns 3.
  std::vector<bool> inUse(size_t(UINT16_MAX) + 1);
  for (const TWaitRoom* room : FRooms) inUse[uint16_t(room->ID())] = true;
  do {
    // After 65 535 the count goes back to 1, so 0 is never handed out.
    FLastRoomID = FLastRoomID == UINT16_MAX ? 1 : FLastRoomID + 1;
  } while (inUse[FLastRoomID]);
  return FLastRoomID;
}

void TGlobalRoomList::Unregister(TWaitRoom& room) {
  auto it = std::find(FRooms.begin(), FRooms.end(), &room);
  if (it != FRooms.end()) FRooms.erase(it);
}

void TGlobalRoomList::UpdateInstances() {
  for (TWaitRoom* room : Snapshot()) {
    // An earlier room's instance may have freed this one.
    if (!Contains(room)) continue;
    if (TEpisodeInstance* instance = room->Instance(); instance && !room->IsDeserted()) {
      try {
        instance->Update();
      } catch (const std::exception& e) {
        LogErrorFormat("Episode: フレーム処理内でエラー(%s)", e.what());
      }
    }
    // Checked again, because the update itself may have freed the room or emptied it.
    if (Contains(room) && room->IsDeserted()) FreeRoom(*room, kFirstLobbyPage);
  }
}
