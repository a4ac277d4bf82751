// TLobby: the menu space behind an episode gate: its members, the episodes it offers and its
// wait rooms. Made and owned by its TEpisodeGate (and moved with it); its ID is the gate's SubID.
// Used under the global lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "places/lobby/episode.h"
#include "places/lobby/wait_room_list.h"
#include "protocol/kel_packet.h"
#include "world/chara/chara_list.h"

class TChara;
class TEpisodeGate;
class TGlobalRoomList;

class TLobby {
 public:
  TLobby(int32_t id, TGlobalRoomList& global);
  ~TLobby();
  TLobby(const TLobby&) = delete;
  TLobby& operator=(const TLobby&) = delete;

  int32_t ID() const { return FID; }
  const TCharaList& CharaList() const { return FCharaList; }
  TEpisodeList& EpisodeList() { return FEpisodeList; }
  const TEpisodeList& EpisodeList() const { return FEpisodeList; }
  TWaitRoomList& RoomList() { return FRoomList; }
  const TWaitRoomList& RoomList() const { return FRoomList; }

  void Add(TChara& chara);
  // Stops the character's basic regeneration and takes it out.
  void Remove(TChara& chara);
  // Every member but the excluded one.
  void SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const;
  // Every member viewing the given page.
  void SendPacketWithSamePage(const IKelPacket& packet, int32_t pageNum) const;
  // Every member present in a wait room of this lobby.
  void SendPacketToRooms(const IKelPacket& packet) const;

 private:
  int32_t FID;
  TCharaList FCharaList{TCListOwnerType::otLobby};
  TEpisodeList FEpisodeList{*this};
  TWaitRoomList FRoomList;
};

// The lobby of a gate: the gate's episodes that the server can run (runnable), in the gate's
// order.
std::unique_ptr<TLobby> MakeGateLobby(const TEpisodeGate& gate, TGlobalRoomList& rooms,
                                      const std::function<bool(int32_t episodeID)>& runnable);
