/*
 * Serializes shared character and equipment blocks into a TKelPacket in a fixed byte layout,
 * padding with 0xCC or zeros so every block keeps its size. WriteCharDispInfo is the largest; it
 * reads equipment positions 1 to 9 three times, once per parallel array, and reuses
 * WriteReinforceSlot for the last.
 */
#include "services/game/packets/chara_records.h"

#include "world/chara.h"

namespace {
// Matches the populated layout: 104 bytes of identity and look, 36 of item types, 36 of star
// flags, and 180 bytes of reinforce slots (9 × 20).
constexpr int kDispInfoSize = 356;
constexpr int kEquipPositions = 9;  // the client shows positions 1..9
constexpr int kNameBytes = 26;
}  // namespace

void WriteBeItemID(TKelPacket& packet, const TEquippableItem* item) {
  packet.WriteInt64(item ? item->ID : 0);
}

void WriteReinforceSlot(TKelPacket& packet, const TReinforceSlot& slot) {
  for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) packet.WriteInt32(slot.Get(i));
}

void WriteWeaponType(TKelPacket& packet, const TEquippableItem* item) {
  packet.WriteWord(uint16_t(item ? item->GetWeaponType() : 0));
}

void WriteCharByulItemEffectInfo(TKelPacket& packet, const TChara& chara) {
  packet.WriteLongBool(true);
  packet.WriteInt32(chara.TagType());
  packet.WriteLongBool(chara.ShowPicket);
  packet.WriteWStr(chara.Contents, 74);
  packet.FillBuffer(0xCC, 2);
}

void WriteCharDispInfo(TKelPacket& packet, const TChara& chara) {
  // An account without a character still gets the full block, zero-filled, so the reader's offsets
  // stay the same.
  if (!chara.HasChara()) {
    packet.FillBuffer(0, kDispInfoSize);
    return;
  }
  packet.WriteInt32(chara.ID);
  packet.WriteInt32(chara.Grade);
  packet.WriteWStr(chara.Name, kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(chara.School);
  packet.FillBuffer(0xCC, 4);
  packet.WriteInt32(chara.TelNumber);
  packet.WriteInt64(chara.Taff);
  packet.WriteInt32(chara.Sex);
  packet.WriteInt32(chara.Face);
  packet.WriteInt32(chara.Hair);
  packet.WriteInt32(chara.Skin);
  packet.WriteWStr(chara.Nick(), kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(chara.Level());
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    packet.WriteInt32(item ? item->GetItemType() : 0);
  }
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    packet.WriteLongBool(item && item->IsStar());
  }
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    // An empty position gets 20 zero bytes, the size of the five Int32 stone types.
    if (item)
      WriteReinforceSlot(packet, item->ReinforceSlot);
    else
      packet.FillBuffer(0, 20);
  }
}
