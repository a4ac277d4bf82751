#include "places/lobby/wait_room_list.h"

#include <stdexcept>

#include "places/lobby/episode.h"
#include "places/lobby/global_room_list.h"
#include "places/lobby/wait_room.h"

TWaitRoomList::TWaitRoomList(TLobby& lobby, TGlobalRoomList& global) : FLobby(&lobby), FGlobal(&global) {}

TWaitRoomList::~TWaitRoomList() {
  // Rooms leave the list one by one, so a room's destructor never finds itself half removed.
  while (!FItems.empty()) {
    std::unique_ptr<TWaitRoom> room = std::move(FItems.back());
    FItems.pop_back();
  }
}

TWaitRoom& TWaitRoomList::Create() {
  if (!FGlobal->HasField || !FGlobal->HasField(TWaitRoom::kFieldID))
    throw std::runtime_error("待機室のデータが存在しません");
  FItems.push_back(std::make_unique<TWaitRoom>(*this, FGlobal->NextRoomID()));
  return *FItems.back();
}

void TWaitRoomList::Free(TWaitRoom& room) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    if (it->get() != &room) continue;
    // Out of the list first: the instance freed with the room may look the room up again.
    std::unique_ptr<TWaitRoom> owned = std::move(*it);
    FItems.erase(it);
    return;
  }
}

TWaitRoom* TWaitRoomList::GetRoomByID(uint32_t id) const {
  for (const auto& room : FItems)
    if (uint16_t(room->ID()) == id) return room.get();
  return nullptr;
}

bool TWaitRoomList::HasEpisode(const TEpisode& episode) const {
  for (const auto& room : FItems)
    if (room->Episode() && room->Episode()->ID() == episode.ID()) return true;
  return false;
}
