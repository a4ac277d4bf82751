// The requests of using a field object or a consumable, putting equipment on and off and setting
// the quick slots: each one struct read by the school and attraction services and written by our
// client (namespace client). Plain structs, message objects and free functions; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/packet_reader.h"

// The client's quick slot bar, and what a slot can hold: nothing, an equipment item, a
// consumable type, or a star item.
constexpr int kQuickSlotBarSlots = 10;
constexpr int32_t kQuickSlotEmpty = 0;
constexpr int32_t kQuickSlotEquipment = 2;
constexpr int32_t kQuickSlotConsumable = 3;
constexpr int32_t kQuickSlotStarEquipment = 105;

// 21023
struct TObjectUseRequest {
  int32_t ObjectID = 0;
  bool operator==(const TObjectUseRequest&) const = default;
};
// 31016
struct TUseCoItemRequest {
  int32_t ItemType = 0;
  bool operator==(const TUseCoItemRequest&) const = default;
};
// 31044 and 31046: the equipment item put on or taken off.
struct TBeItemRequest {
  int64_t ItemID = 0;
  bool operator==(const TBeItemRequest&) const = default;
};
// 31050: only the slot's low byte names it. A slot off the bar carries nothing more that is
// read (Kind absent); an equipment or star item kind carries its ID, a consumable its type.
struct TQuickSlotSetRequest {
  uint8_t Slot = 0;
  std::optional<int32_t> Kind;
  int64_t BeItemID = 0;
  int32_t CoItemType = 0;
  bool operator==(const TQuickSlotSetRequest&) const = default;
};

TObjectUseRequest ReadObjectUseRequest(TPacketReader& reader);
TUseCoItemRequest ReadUseCoItemRequest(TPacketReader& reader);
TBeItemRequest ReadBeItemRequest(TPacketReader& reader);
TQuickSlotSetRequest ReadQuickSlotSetRequest(TPacketReader& reader);

namespace client {

class TMsgObjectUseReq : public TKelPacket {
 public:
  explicit TMsgObjectUseReq(int32_t objectID) : TKelPacket(idTMsgObjectUseReq) { WriteInt32(objectID); }
};

class TMsgGameUseCoItemReq : public TKelPacket {
 public:
  explicit TMsgGameUseCoItemReq(int32_t itemType) : TKelPacket(idTMsgGameUseCoItemReq) { WriteInt32(itemType); }
};

class TMsgGameEquipBeItemReq : public TKelPacket {
 public:
  explicit TMsgGameEquipBeItemReq(int64_t itemID) : TKelPacket(idTMsgGameEquipBeItemReq) { WriteInt64(itemID); }
};

class TMsgGameStripBeItemReq : public TKelPacket {
 public:
  explicit TMsgGameStripBeItemReq(int64_t itemID) : TKelPacket(idTMsgGameStripBeItemReq) { WriteInt64(itemID); }
};

// The data is the ID for kinds 2 and 105, the type for kind 3, and not sent for other kinds.
class TMsgGameQuickSlotSetReq : public TKelPacket {
 public:
  TMsgGameQuickSlotSetReq(int32_t slot, int32_t kind, int64_t data);
};

}  // namespace client
