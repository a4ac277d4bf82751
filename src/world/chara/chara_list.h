// TCharaList: a list of characters that refers to them without owning them (an area-of-interest
// block, a lobby, a wait room, an episode). The owner type says which kind of place holds it.
// Used under the global lock.
#pragma once

#include <algorithm>
#include <vector>

#include "protocol/kel_packet.h"

class TChara;

enum class TCListOwnerType { otField, otLobby, otRoom, otEpisode };

class TCharaList {
 public:
  explicit TCharaList(TCListOwnerType ownerType) : FOwnerType(ownerType) {}

  TCListOwnerType OwnerType() const { return FOwnerType; }
  void Add(TChara* chara) { FItems.push_back(chara); }
  // False when the character was not in the list.
  bool Remove(TChara* chara) {
    auto it = std::find(FItems.begin(), FItems.end(), chara);
    if (it == FItems.end()) return false;
    FItems.erase(it);
    return true;
  }
  bool Contains(const TChara* chara) const {
    return std::find(FItems.begin(), FItems.end(), chara) != FItems.end();
  }
  // Sends to every member except excluded (which may be null).
  void SendPacket(const IKelPacket& packet, const TChara* excluded) const;

  size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  TChara* operator[](size_t i) const { return FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  TCListOwnerType FOwnerType;
  std::vector<TChara*> FItems;
};
