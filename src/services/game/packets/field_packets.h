// Messages of entering the world and loading a field that the world model sends: other
// characters appearing and leaving, attack and move speeds, status values, the field to load,
// warps and the weapon frame question. Built under the global lock, immutable afterwards.
#pragma once

#include "net/kel_packet.h"

class TChara;
class TEquippableItem;

// 31048: another character comes into view.
class TMsgGameOtherCharInfoNtf : public TKelPacket {
 public:
  TMsgGameOtherCharInfoNtf(const TChara& chara, bool moveFinished);
};

// 31049: a character leaves the view; Int32 3 when it went out of range, 1 otherwise.
class TMsgGameOtherCharDisappearNtf : public TKelPacket {
 public:
  TMsgGameOtherCharDisappearNtf(const TChara& chara, bool outOfRange);
};

// 31135
class TMsgGameAtkMovChangeNtf : public TKelPacket {
 public:
  explicit TMsgGameAtkMovChangeNtf(const TChara& chara);
};

// 21007: the character's status values, 48 bytes.
class TMsgGameSetStateNtf : public TKelPacket {
 public:
  explicit TMsgGameSetStateNtf(const TChara& chara);
};

// 31066: which field to load, by the character's place. Check HasBody: in a state without a
// field the message must not be sent.
class TMsgGameFieldLoadingStartNtf : public TKelPacket {
 public:
  explicit TMsgGameFieldLoadingStartNtf(const TChara& chara);
  bool HasBody() const { return BodySize() > 0; }
};

// 31078
class TMsgGameWarpAns : public TKelPacket {
 public:
  explicit TMsgGameWarpAns(const TChara& chara);
};

// 21107: asks the client for the weapon's frame data.
class TMsgGameWeaponFrameInfoReq : public TKelPacket {
 public:
  explicit TMsgGameWeaponFrameInfoReq(const TEquippableItem& item);
};

// 31052: the answer of a revival at the start point.
class TMsgGameRevivalCharStartPointAns : public TKelPacket {
 public:
  explicit TMsgGameRevivalCharStartPointAns(const TChara& chara);
};
