/*
 * Decodes the item use, equipment and quick slot request bodies from a TPacketReader, and builds
 * the quick slot request our client sends. The quick slot reader and writer share CarriesItemID,
 * so both agree which kinds carry a 64-bit item ID.
 */
#include "protocol/messages/item_use_requests.h"

namespace {
bool CarriesItemID(int32_t kind) { return kind == kQuickSlotEquipment || kind == kQuickSlotStarEquipment; }
}  // namespace

TObjectUseRequest ReadObjectUseRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TUseCoItemRequest ReadUseCoItemRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TBeItemRequest ReadBeItemRequest(TPacketReader& reader) { return {reader.ReadInt64()}; }

TQuickSlotSetRequest ReadQuickSlotSetRequest(TPacketReader& reader) {
  TQuickSlotSetRequest rec;
  rec.Slot = uint8_t(reader.ReadInt32() & 0xFF);
  // A slot of 10 or more ends the read here, with Kind empty and the data fields 0; a read of
  // 0x10A gives Slot 10 and stops.
  if (rec.Slot >= kQuickSlotBarSlots) return rec;
  rec.Kind = reader.ReadInt32();
  if (CarriesItemID(*rec.Kind)) rec.BeItemID = reader.ReadInt64();
  else if (*rec.Kind == kQuickSlotConsumable) rec.CoItemType = reader.ReadInt32();
  return rec;
}

namespace client {

TMsgGameQuickSlotSetReq::TMsgGameQuickSlotSetReq(int32_t slot, int32_t kind, int64_t data)
    : TKelPacket(idTMsgGameQuickSlotSetReq) {
  WriteInt32(slot);
  WriteInt32(kind);
  if (CarriesItemID(kind)) WriteInt64(data);
  else if (kind == kQuickSlotConsumable) WriteInt32(int32_t(data));
}

}  // namespace client
