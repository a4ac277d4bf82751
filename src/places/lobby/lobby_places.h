// TLobbyPlaces: the membership rules of lobbies, wait rooms and episodes, plugged into the
// characters' place changes (IPlaceRules): who is told of an arrival or a departure, owner
// hand-over, the hand-over to an episode's arriving list, and the freeing of deserted rooms.
// Owned by the game world; used under the global lock.
#pragma once

#include "world/world_env.h"

class TGlobalRoomList;
class TWaitRoom;

class TLobbyPlaces : public IPlaceRules {
 public:
  explicit TLobbyPlaces(TGlobalRoomList& rooms) : FRooms(rooms) {}

  void LeaveLobby(TChara& chara, TFieldState next) override;
  void EnterLobby(TChara& chara) override;
  bool LeaveRoom(TChara& chara, TFieldState next) override;
  void EnterRoom(TChara& chara) override;
  void LeaveEpisode(TChara& chara) override;
  void EnterEpisode(TChara& chara) override;
  void DropRoom(TChara& chara) override;
  void SendToLobby(const TChara& chara, const IKelPacket& packet, const TChara* excluded) override;
  void SendToRoom(const TChara& chara, const IKelPacket& packet, const TChara* excluded) override;
  TFieldList* EpisodeFields(const TChara& chara) override;
  int32_t RoomFieldID(const TChara& chara) override;

 private:
  // The character's room while the server still keeps it.
  TWaitRoom* LiveRoom(const TChara& chara) const;

  TGlobalRoomList& FRooms;
};
