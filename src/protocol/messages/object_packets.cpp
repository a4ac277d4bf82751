/*
 * Encodes the messages about a field's fixed objects: creation, removal, a gate's lobby state and
 * the answer to using an object. Each constructor writes its fields in wire order.
 */
#include "protocol/messages/object_packets.h"

#include "protocol/message_ids.h"


// 5 int32 (20 bytes), 2 floats (8), 3 bytes and 1 pad byte give the 32 bytes.
TMsgObjectCreateNtf::TMsgObjectCreateNtf(const TFieldObjectInfo& object) : TKelPacket(idTMsgObjectCreateNtf) {
  WriteInt32(object.ID);
  WriteInt32(object.ObjectType);
  WriteInt32(object.SubID);
  WriteInt32(object.ClientID);
  WriteInt32(object.ShellID);
  WriteSingle(object.X);
  WriteSingle(object.Y);
  WriteByte(object.Dir);
  WriteByte(object.Visible);
  WriteByte(object.Usable);
  FillBuffer(0xCC, 1);
}

TMsgObjectDestroyNtf::TMsgObjectDestroyNtf(int32_t fieldObjectID) : TKelPacket(idTMsgObjectDestroyNtf) {
  WriteInt32(fieldObjectID);
}

TMsgLobbyStateNtf::TMsgLobbyStateNtf(int32_t fieldObjectID, uint8_t state) : TKelPacket(idTMsgLobbyStateNtf) {
  WriteInt32(fieldObjectID);
  WriteByte(state);
  // The state byte is padded to 4 bytes, 8 bytes in all.
  FillBuffer(0xCC, 3);
}

TMsgObjectUseAns::TMsgObjectUseAns(int16_t ec, int32_t objectID) : TKelPacket(idTMsgObjectUseAns) {
  WriteEC(ec);
  WriteInt32(objectID);
}
