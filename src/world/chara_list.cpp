/*
 * Sends one packet to each listed character except `excluded`, which may be null.
 */
#include "world/chara_list.h"

#include "world/chara.h"

void TCharaList::SendPacket(const IKelPacket& packet, const TChara* excluded) const {
  for (TChara* chara : FItems)
    if (chara != excluded) chara->SendPacket(packet);
}
