// Messages of entering the school service and loading a field: the entry notices, the
// character's own full state, the fixed promotion block, the move interval, the end of a field's
// information, the school, warps and the revival at school. Built from plain values,
// immutable afterwards.
#pragma once

#include <cstdint>

#include <optional>
#include <vector>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"

// A character's inventories as its own state message lists them.
struct TCountedItemInfo {
  int32_t ItemType = 0;
  int32_t Count = 0;
};
struct TStarItemInfo {
  int64_t ID = 0;
  int32_t ItemType = 0;
  int32_t Count = 0;
  bool Use = false;
  int32_t RemainSeconds = 0;
  TStoneTypes Stones{};
};
struct TInventoryInfo {
  std::vector<TEquipItemInfo> BeItems;
  std::vector<TCountedItemInfo> CoItems;
  std::vector<TCountedItemInfo> EnItems;
  std::vector<TStarItemInfo> StarItems;
};

// 21010
class TMsgEnterScsNtf : public TKelPacket {
 public:
  TMsgEnterScsNtf() : TKelPacket(idTMsgEnterScsNtf) {}
};

// 21011
class TMsgLeaveScsNtf : public TKelPacket {
 public:
  TMsgLeaveScsNtf() : TKelPacket(idTMsgLeaveScsNtf) {}
};

// 21008: tells the client to connect to another service.
class TMsgGotoSvrNtf : public TKelPacket {
 public:
  TMsgGotoSvrNtf(uint32_t address, uint16_t port);
};

// 31058: the character's own full state: play state, inventories, decorations, facing.
class TMsgGameCharInfoNtf : public TKelPacket {
 public:
  TMsgGameCharInfoNtf(const TCharPlayInfo& play, const TInventoryInfo& items,
                      const TCharByulItemEffectInfo& effect, TPoint dir);
};

// 31154: a fixed block the client expects once after entry.
class TMsgGamePromoteInfoNtf : public TKelPacket {
 public:
  explicit TMsgGamePromoteInfoNtf(int32_t charaID);
};

// 31188
class TMsgGameMoveIntervalNtf : public TKelPacket {
 public:
  explicit TMsgGameMoveIntervalNtf(int32_t interval);
};

// 31062: the field's information is complete; without a field the ID bytes are 0xCC.
class TMsgGameFieldInfoDoneNtf : public TKelPacket {
 public:
  explicit TMsgGameFieldInfoDoneNtf(std::optional<int32_t> fieldID);
};

// 21092
class TMsgGameSchoolInfoNtf : public TKelPacket {
 public:
  explicit TMsgGameSchoolInfoNtf(int32_t schoolID);
};

// 31080: where a warp has put the character.
class TMsgGameWarpResultNtf : public TKelPacket {
 public:
  TMsgGameWarpResultNtf(int32_t fieldID, TMapPoint point);
};

// 31056
class TMsgGameRevivalCharSchoolAns : public TKelPacket {
 public:
  explicit TMsgGameRevivalCharSchoolAns(uint16_t rc);
};

// 31007: puts the character back on the cell the server holds.
class TMsgGamePosCorrectNtf : public TKelPacket {
 public:
  TMsgGamePosCorrectNtf(int32_t charaID, TMapPoint point);
};
