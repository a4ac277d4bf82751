#include "protocol/messages/object_packets.h"


TMsgObjectCreateNtf::TMsgObjectCreateNtf(const TFieldObjectInfo& object) : TKelPacket(21019) {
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

TMsgObjectDestroyNtf::TMsgObjectDestroyNtf(int32_t fieldObjectID) : TKelPacket(21020) {
  WriteInt32(fieldObjectID);
}

TMsgLobbyStateNtf::TMsgLobbyStateNtf(int32_t fieldObjectID, uint8_t state) : TKelPacket(21031) {
  WriteInt32(fieldObjectID);
  WriteByte(state);
  FillBuffer(0xCC, 3);
}

TMsgObjectUseAns::TMsgObjectUseAns(int16_t ec, int32_t objectID) : TKelPacket(21024) {
  WriteEC(ec);
  WriteInt32(objectID);
}
