// TWaitRoomList: the wait rooms of one lobby, owned. Owned by its TLobby; used under the global
// lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TEpisode;
class TGlobalRoomList;
class TLobby;
class TWaitRoom;

class TWaitRoomList {
 public:
  TWaitRoomList(TLobby& lobby, TGlobalRoomList& global);
  ~TWaitRoomList();
  TWaitRoomList(const TWaitRoomList&) = delete;
  TWaitRoomList& operator=(const TWaitRoomList&) = delete;

  TLobby& Lobby() const { return *FLobby; }
  TGlobalRoomList& Global() const { return *FGlobal; }

  // Makes a room in this lobby with the next room number and files it in the global list.
  // Throws "待機室のデータが存在しません" when the field table has no wait-room row.
  TWaitRoom& Create();
  // Frees the room (and its episode instance); nothing when it is not one of this list's.
  void Free(TWaitRoom& room);

  // The room whose number, as the client sees it (a Word), is the one given; null when absent.
  TWaitRoom* GetRoomByID(uint32_t id) const;
  // A room whose episode has the same ID exists.
  bool HasEpisode(const TEpisode& episode) const;

  size_t Count() const { return FItems.size(); }
  TWaitRoom& operator[](size_t i) const { return *FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  TLobby* FLobby;
  TGlobalRoomList* FGlobal;
  std::vector<std::unique_ptr<TWaitRoom>> FItems;
};
