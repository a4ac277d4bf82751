/*
 * Writes the world-clock notice (season, clock, two 0xCC bytes, then season times 15000, so 45000
 * for season 3) and the signed host tick count.
 */
#include "protocol/messages/time_messages.h"

#include "protocol/message_ids.h"

TMsgWorldTimeNtf::TMsgWorldTimeNtf(uint8_t season, uint8_t clock) : TKelPacket(kID) {
  WriteByte(season);
  WriteByte(clock);
  FillBuffer(0xCC, 2);
  WriteInt32(int32_t(season) * 15000);
}

TMsgTimeNtf::TMsgTimeNtf(uint32_t tickCount) : TKelPacket(idTMsgTimeNtf) { WriteInt32(int32_t(tickCount)); }
