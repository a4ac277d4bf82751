/*
 * Holds a lobby's members and sends packets to all of them, to the viewers of one page, or to the
 * members present in its rooms. MakeGateLobby fills a new lobby's episode list from the gate's
 * offers.
 */
#include "places/lobby/lobby.h"

#include "places/lobby/episode_gate.h"
#include "places/lobby/wait_room.h"
#include "world/chara/chara.h"
#include "world/field/field_object.h"

TLobby::TLobby(int32_t id, TGlobalRoomList& global) : FID(id), FRoomList(*this, global) {}

TLobby::~TLobby() = default;

void TLobby::Add(TChara& chara) { FCharaList.Add(&chara); }

void TLobby::Remove(TChara& chara) {
  chara.SetIsBasicRegain(false);
  FCharaList.Remove(&chara);
}

void TLobby::SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const {
  FCharaList.SendPacket(packet, excluded);
}

void TLobby::SendPacketWithSamePage(const IKelPacket& packet, int32_t pageNum) const {
  for (TChara* chara : FCharaList)
    if (chara->LobbyPage() == pageNum) chara->SendPacket(packet);
}

void TLobby::SendPacketToRooms(const IKelPacket& packet) const {
  // Reaches only the characters present in each room, not reservations or the characters inside an
  // episode instance.
  for (const auto& room : FRoomList) room->SendPacketToArea(packet, nullptr);
}

std::unique_ptr<TLobby> MakeGateLobby(const TEpisodeGate& gate, TGlobalRoomList& rooms,
                                      const std::function<bool(int32_t episodeID)>& runnable) {
  auto lobby = std::make_unique<TLobby>(gate.SubID, rooms);
  for (const TEpisodeGate::TOffer& offer : gate.Episodes)
    if (offer.Data && runnable && runnable(offer.ID)) lobby->EpisodeList().Add(offer.ID, offer.Grade, *offer.Data);
  return lobby;
}
