#include "protocol/messages/command_packets.h"

#include "protocol/message_ids.h"

TMsgGameGetItemNtf::TMsgGameGetItemNtf(const std::vector<TItemLine>& items) : TKelPacket(idTMsgGameGetItemNtf) {
  WriteRC(1);
  WriteWord(uint16_t(items.size()));
  for (const TItemLine& item : items) WriteItemLine(*this, item);
  WriteInt32(0);
  WriteInt32(0);
}

TMsgGameUpdateItemNtf::TMsgGameUpdateItemNtf(const std::vector<TItemLine>& items)
    : TKelPacket(idTMsgGameUpdateItemNtf) {
  WriteWord(uint16_t(items.size()));
  for (const TItemLine& item : items) WriteItemLine(*this, item);
}

TMsgGameEffectNtf::TMsgGameEffectNtf(int32_t effect, int32_t charaID, int32_t value) : TKelPacket(idTMsgGameEffectNtf) {
  WriteInt32(effect);
  WriteInt32(charaID);
  WriteWord(1);
  WriteInt32(value);
  WriteWord(2000);
  WriteWord(0);
  FillBuffer(0xCC, 6);
}

TMsgGamePassiveEffectNtf::TMsgGamePassiveEffectNtf(uint8_t effect, int32_t value)
    : TKelPacket(idTMsgGamePassiveEffectNtf) {
  WriteWord(1);
  WriteByte(effect);
  FillBuffer(0xCC, 3);
  WriteInt32(value);
}

TMsgGameEraseObjectNtf::TMsgGameEraseObjectNtf(int32_t objectID) : TKelPacket(idTMsgGameEraseObjectNtf) {
  WriteInt32(objectID);
}
