// Messages of a field's fixed objects (episode gates, vending machines, lockers, hair dressers)
// and of the guide board: creation, removal, a gate's lobby state, the answer to using one.
// Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"

// What a client is told of one fixed object.
struct TFieldObjectInfo {
  int32_t ID = 0;
  int32_t ObjectType = 0;
  int32_t SubID = 0;
  int32_t ClientID = 0;
  int32_t ShellID = 0;
  float X = 0, Y = 0;
  uint8_t Dir = 0;
  uint8_t Visible = 0;
  uint8_t Usable = 0;
};

// 21019, 32 bytes.
class TMsgObjectCreateNtf : public TKelPacket {
 public:
  explicit TMsgObjectCreateNtf(const TFieldObjectInfo& object);
};

// 21020
class TMsgObjectDestroyNtf : public TKelPacket {
 public:
  explicit TMsgObjectDestroyNtf(int32_t fieldObjectID);
};

// 21031
class TMsgLobbyStateNtf : public TKelPacket {
 public:
  TMsgLobbyStateNtf(int32_t fieldObjectID, uint8_t state);
};

// 21024: EC 0 with the object's ID, or -1 with the requested ID.
class TMsgObjectUseAns : public TKelPacket {
 public:
  TMsgObjectUseAns(int16_t ec, int32_t objectID);
};

// 21026
class TMsgGuideBoardLeaveNtf : public TKelPacket {
 public:
  TMsgGuideBoardLeaveNtf() : TKelPacket(idTMsgGuideBoardLeaveNtf) {}
};
