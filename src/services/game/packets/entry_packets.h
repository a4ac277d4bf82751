// Messages of entering the school service and loading a field: the entry notices, the
// character's own full state, the fixed promotion block, the move interval, the end of a field's
// information, the school, warps and the revival at school. Built under the global lock,
// immutable afterwards.
#pragma once

#include <cstdint>

#include "net/kel_packet.h"

class TChara;
class TField;

// 21010
class TMsgEnterScsNtf : public TKelPacket {
 public:
  TMsgEnterScsNtf() : TKelPacket(21010) {}
};

// 21011
class TMsgLeaveScsNtf : public TKelPacket {
 public:
  TMsgLeaveScsNtf() : TKelPacket(21011) {}
};

// 21008: tells the client to connect to another service.
class TMsgGotoSvrNtf : public TKelPacket {
 public:
  TMsgGotoSvrNtf(uint32_t address, uint16_t port);
};

// 31058: the character's own full state: play state, inventories, decorations, facing.
class TMsgGameCharInfoNtf : public TKelPacket {
 public:
  explicit TMsgGameCharInfoNtf(const TChara& chara);
};

// 31154: a fixed block the client expects once after entry.
class TMsgGamePromoteInfoNtf : public TKelPacket {
 public:
  explicit TMsgGamePromoteInfoNtf(const TChara& chara);
};

// 31188
class TMsgGameMoveIntervalNtf : public TKelPacket {
 public:
  explicit TMsgGameMoveIntervalNtf(const TChara& chara);
};

// 31062: the field's information is complete; without a field the ID bytes are 0xCC.
class TMsgGameFieldInfoDoneNtf : public TKelPacket {
 public:
  explicit TMsgGameFieldInfoDoneNtf(const TField* field);
};

// 21092
class TMsgGameSchoolInfoNtf : public TKelPacket {
 public:
  explicit TMsgGameSchoolInfoNtf(int32_t schoolID);
};

// 31080: where a warp has put the character.
class TMsgGameWarpResultNtf : public TKelPacket {
 public:
  explicit TMsgGameWarpResultNtf(const TChara& chara);
};

// 31056
class TMsgGameRevivalCharSchoolAns : public TKelPacket {
 public:
  explicit TMsgGameRevivalCharSchoolAns(uint16_t rc);
};

// 31007: puts the character back on the cell the server holds.
class TMsgGamePosCorrectNtf : public TKelPacket {
 public:
  explicit TMsgGamePosCorrectNtf(const TChara& chara);
};
