/*
 * Sends one packet to each listed character except the excluded one.
 */
#include "world/chara/chara_list.h"

#include "world/chara/chara.h"

void TCharaList::SendPacket(const IKelPacket& packet, const TChara* excluded) const {
  for (TChara* chara : FItems)
    if (chara != excluded) chara->SendPacket(packet);
}
