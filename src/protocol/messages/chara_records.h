// The character and item blocks that many messages share, as plain records: a character's look
// and equipment, its star-item decorations, its cards in lists, its full play state, and the
// writers that lay each record out. The world fills the records from its characters; the
// writers depend on nothing else. Plain values; the writers run wherever a message is built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/points.h"
#include "protocol/kel_packet.h"

// The five stone types of an item's reinforce slot.
using TStoneTypes = std::array<int32_t, 5>;

// One equipment item as messages name it.
struct TEquipItemInfo {
  int64_t ID = 0;
  int32_t ItemType = 0;
  bool IsStar = false;
  int32_t WeaponType = 0;
  TStoneTypes Stones{};
};

// Positions 1..9 of the equipment, as the client shows them.
constexpr int kShownEquipPositions = 9;
// Empty entries have ID 0 and ItemType 0.
using TShownEquips = std::array<TEquipItemInfo, kShownEquipPositions>;

// 88 bytes: name tag background, placard flag and text.
struct TCharByulItemEffectInfo {
  int32_t TagType = 1;
  bool ShowPicket = false;
  std::string Contents;
};

// 356 bytes: the character's look and equipment; all zero for an account without character.
struct TCharDispInfo {
  bool HasChara = false;
  int32_t ID = 0;
  int32_t Grade = 0;
  std::string Name;
  int32_t School = 0;
  int32_t TelNumber = 0;
  int64_t Taff = 0;
  int32_t Sex = 0, Face = 0, Hair = 0, Skin = 0;
  std::string Nick;
  int32_t Level = 0;
  TShownEquips Equips{};
};

// 44 bytes: the player card of lobby and wait room lists.
struct TPCInfo {
  int32_t ID = 0;
  std::string Name;
  int32_t Sex = 0;
  int32_t Grade = 0;
  int32_t WeaponType = 0;  // of the equipped weapon, 0 without
  int32_t TelNumber = 0;
};

// 76 bytes: ID, name and phone number.
struct TCharBriefInfo {
  int32_t ID = 0;
  std::string Name;
  int32_t TelNumber = 0;
};

// One quick-use slot: Kind 0 empty, 2 equipment, 3 consumable, 105 star equipment.
struct TQuickSlotInfo {
  int32_t Kind = 0;
  int64_t BeItemID = 0;    // kinds 2 and 105
  int32_t CoItemType = 0;  // kind 3
  int32_t Dummy = 0;
};

// A character's status values.
struct TCharStatusInfo {
  int32_t Grade = 0, Level = 0;
  int32_t Pow = 0, Speed = 0, Skill = 0, Luck = 0, MaxHP = 0;
  int32_t Atk = 0, Def = 0, Hit = 0, Evasion = 0, Critical = 0, AtkSpeed = 0, MovSpeed = 0, CoolTime = 0;
};

// One weapon type's proficiency, with the client's table entry for it.
struct TDexInfo {
  int32_t Level = 0;
  int32_t Exp = 0;
  int32_t TableExp = 0;
};

// The character's full play state, sent only to the character itself.
struct TCharPlayInfo {
  int32_t ID = 0;
  std::string Name;
  int32_t TelNumber = 0;
  int32_t Sex = 0, School = 0, Face = 0, Hair = 0, Skin = 0;
  int64_t Taff = 0;
  int32_t ShopPoint = 0;
  TCharStatusInfo Status;
  int32_t BaseHP = 0, CurrentHP = 0, BaseAtk = 0, BaseDef = 0, BaseHit = 0;
  int32_t FieldID = 0;
  TMapPoint Point;
  std::vector<TQuickSlotInfo> QuickSlots;
  int32_t GaugeMax = 0, GaugeCurrent = 0;
  uint8_t ChargePoint = 0;
  int32_t Exp = 0, MaxExp = 0;
  int32_t TitleID = 0;
  std::string Nick;
  TShownEquips Equips{};
  std::array<TDexInfo, 4> Dex{};  // weapon types 1..4
  int32_t SkillPoint = 0;
  std::vector<int32_t> SkillTypes;
  std::vector<int32_t> SkillHotKeys;  // page by page
};

class TPacketReader;

void WriteReinforceSlot(TKelPacket& packet, const TStoneTypes& stones);
void WriteCharByulItemEffectInfo(TKelPacket& packet, const TCharByulItemEffectInfo& info);
void WriteCharDispInfo(TKelPacket& packet, const TCharDispInfo& info);
// The card as a client reads it: HasChara is false for the all-zero card (equipment IDs and weapon
// kinds are not on the card and stay 0). Throws TReadError past the end.
TCharDispInfo ReadCharDispInfo(TPacketReader& reader);
void WritePCInfo(TKelPacket& packet, const TPCInfo& info);
void WriteCharBriefInfo(TKelPacket& packet, const TCharBriefInfo& info);
// Its length grows with the number of learned skills.
void WriteCharPlayInfo(TKelPacket& packet, const TCharPlayInfo& info);
