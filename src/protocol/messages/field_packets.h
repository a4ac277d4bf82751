// Messages of entering the world and loading a field that the world model sends: other
// characters appearing and leaving, attack and move speeds, status values, the field to load,
// warps and the weapon frame question. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "protocol/messages/chara_records.h"

// Where a character stands on a field, as the loading and warp messages tell it.
struct TFieldPlace {
  int32_t FieldID = 0;
  TMapPoint Point;
  bool Hunting = false;      // a hunt field
  int32_t HuntFieldID = 0;   // only for a hunt field
};

// What another character's appearance shows.
struct TOtherCharInfo {
  TCharDispInfo Disp;
  TMapPoint Point;
  int32_t State = 0;
  TPoint Dir;
  int32_t TitleID = 0;
  int32_t WeaponItemType = 0;  // of the equipped weapon, 0 without
  TCharByulItemEffectInfo Effect;
};

// 31048: another character comes into view; a finished move shows state 2.
class TMsgGameOtherCharInfoNtf : public TKelPacket {
 public:
  TMsgGameOtherCharInfoNtf(const TOtherCharInfo& chara, bool moveFinished);
};

// 31049: a character leaves the view; Int32 3 when it went out of range, 1 otherwise.
class TMsgGameOtherCharDisappearNtf : public TKelPacket {
 public:
  TMsgGameOtherCharDisappearNtf(int32_t charaID, bool outOfRange);
};

// 31135
class TMsgGameAtkMovChangeNtf : public TKelPacket {
 public:
  TMsgGameAtkMovChangeNtf(int32_t charaID, float atkSpeed, float moveSpeed);
};

// 21007: the character's status values, 48 bytes.
class TMsgGameSetStateNtf : public TKelPacket {
 public:
  explicit TMsgGameSetStateNtf(const TCharStatusInfo& status);
};

// Which kind of place a field-loading message names.
enum class TFieldLoadKind : int32_t { flkNone = 0, flkField = 1, flkEpisode = 2, flkRoom = 3 };

// 31066: which field to load. Kind none leaves the body empty: such a message is not sent.
// Outside a plain field the hunt information is blank.
class TMsgGameFieldLoadingStartNtf : public TKelPacket {
 public:
  TMsgGameFieldLoadingStartNtf(TFieldLoadKind kind, const TFieldPlace& place);
  bool HasBody() const { return BodySize() > 0; }
};

// 31078
class TMsgGameWarpAns : public TKelPacket {
 public:
  explicit TMsgGameWarpAns(const TFieldPlace& place);
};

// 21107: asks the client for the weapon's frame data.
class TMsgGameWeaponFrameInfoReq : public TKelPacket {
 public:
  explicit TMsgGameWeaponFrameInfoReq(const TEquipItemInfo& weapon);
};

// 31052: the answer of a revival at the start point.
class TMsgGameRevivalCharStartPointAns : public TKelPacket {
 public:
  TMsgGameRevivalCharStartPointAns(int32_t charaID, int32_t fieldID, TMapPoint point, int32_t hp);
};
