// TAccountRecord: a copy of everything the account document stores, taken from a TChara under
// the global lock and resolved to plain values (field IDs for fields, list positions for the
// equipped items and the quick slots, item types for definitions), so that the document can be
// built from it on any thread after the lock is released. A value, owned by whoever took it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/stored_time.h"
#include "world/chara/chara.h"

struct TAccountRecord {
  using TSlots = std::array<int32_t, TReinforceSlot::kSlotCount>;

  struct TMemo {
    int32_t Index = 0;
    int32_t FieldID = 0;
    uint16_t X = 0, Y = 0;
  };
  struct TEquip {
    bool Star = false;
    int32_t Index = -1;  // in StarBeItems when Star, else in BeItems; -1 in neither
  };
  struct TBeEntry {
    int32_t Type = 0;
    TSlots Slots{};
  };
  struct TCountedEntry {
    int32_t Type = 0;
    int32_t Count = 0;
  };
  struct TStarEntry {
    int32_t Type = 0;
    int32_t Count = 0;
    bool IsCoItem = false;  // goods: stored without clock and slots
    bool Use = false;
    TStoredTime StartTime{};
    int32_t AdditionalTime = 0;
    TSlots Slots{};
  };
  struct TLocker {
    std::vector<TBeEntry> BeItems;
    std::vector<TCountedEntry> CoItems, EnItems;
  };
  struct TQuickSlot {
    int32_t Kind = 0;
    int32_t Value = 0;  // Kind 2 and 105: the position in its list (-1 none); Kind 3: the type
  };

  std::string AccountID;
  std::string Password;
  bool HasChara = false;
  // Everything below is meaningful only when HasChara is set.
  std::string Name;
  int32_t CharaID = 0;  // not in the document: a shared store keeps it beside it
  int32_t TelNumber = 0;
  int32_t Sex = 0, School = 0, Face = 0, Hair = 0, Skin = 0;
  uint8_t BirthMonth = 0, BirthDay = 0, BloodType = 0;
  TAuthType AuthType = TAuthType::atNone;
  // Where the character reappears; no field for an account never placed.
  bool HasField = false;
  int32_t FieldID = kStartFieldID;
  TMapPoint Point;
  int32_t SaveFieldId = kStartFieldID;
  TMapPoint SavePoint = kStartPoint;
  std::vector<TMemo> Memo;
  std::vector<TEquip> Equips;
  std::vector<TBeEntry> BeItems;
  std::vector<TCountedEntry> CoItems, EnItems;
  std::vector<TStarEntry> StarBeItems;
  std::array<TLocker, kLockerCount> Lockers;
  std::array<TQuickSlot, kQuickSlotCount> QuickSlots{};
  int32_t Level = 1;
  int32_t Exp = 0;
  std::array<int32_t, 5> DexLevel{};  // index 1..4 by weapon type
  std::array<int32_t, 5> DexExp{};
  int32_t Grade = 1;
  int32_t TitleID = 0;
  int32_t SkillPoint = 0;
  int64_t Taff = 0;
  int32_t ShopPoint = 0;
  std::vector<int32_t> Skills;  // item types of the learned skills
  std::array<std::array<int32_t, kHotKeysPerPage>, kHotKeyPages> SkillHotKey{};
  int32_t TagType = 0;
  bool ShowPicket = false;
  std::string Contents;
  bool Denied = false;
  std::string Nick;
  std::vector<std::pair<std::string, std::string>> Variables;  // name, text value
};

// Copies the account's stored values. Under the global lock.
TAccountRecord SnapshotAccount(const TChara& chara);
// The same into a new (default) record, saving the move where many are taken at once.
void SnapshotAccount(const TChara& chara, TAccountRecord& record);
