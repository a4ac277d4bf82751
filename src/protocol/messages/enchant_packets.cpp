#include "protocol/messages/enchant_packets.h"

#include "protocol/result_codes.h"

// Reads the stone request body field by field: the item line, the slot's stones, the two material
// lines, then the slot index. Writes it back and builds the stone answer, which echoes the
// request's materials and item together with the slot after the change.
TReinforceStoneRequest ReadReinforceStoneRequest(TPacketReader& reader) {
  TReinforceStoneRequest rec;
  rec.BeItem = ReadItemLine(reader);
  for (int32_t& stone : rec.Slot) stone = reader.ReadInt32();
  for (TItemLine& m : rec.Materials) m = ReadItemLine(reader);
  rec.SlotIndex = reader.ReadInt32();
  return rec;
}

void WriteReinforceStoneRequest(TKelPacket& packet, const TReinforceStoneRequest& rec) {
  WriteItemLine(packet, rec.BeItem);
  WriteReinforceSlot(packet, rec.Slot);
  for (const TItemLine& m : rec.Materials) WriteItemLine(packet, m);
  packet.WriteInt32(rec.SlotIndex);
}

TMsgGameReinforceStoneAns::TMsgGameReinforceStoneAns(uint16_t answerID, int32_t charaID,
                                                     const TReinforceStoneRequest& request,
                                                     const TStoneTypes& slotAfter,
                                                     std::optional<TItemLine> returnedStone,
                                                     std::optional<int32_t> remainSeconds)
    : TKelPacket(answerID) {
  WriteRC(kRcSuccess);
  WriteInt32(charaID);
  // The count 2 matches the two Materials lines written next.
  WriteWord(2);
  for (const TItemLine& m : request.Materials) WriteItemLine(*this, m);
  WriteItemLine(*this, request.BeItem);
  WriteReinforceSlot(*this, slotAfter);
  // The returned stone adds one item line only when given, so the answer's length differs between
  // the three answer IDs.
  if (returnedStone) WriteItemLine(*this, *returnedStone);
  // Without a remaining-seconds value, four 0xCC bytes keep the field's place.
  if (remainSeconds) WriteInt32(*remainSeconds);
  else FillBuffer(0xCC, 4);
}
