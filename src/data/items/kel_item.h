// The item objects a character owns: equipment (TBeItem), star equipment and star goods
// (TStarBeItem, with its clock), consumables (TCoItem) and enhancement items (TEnItem).
// Each is owned by exactly one list; equipment sets and views only refer. Used under the global lock.
#pragma once

#include <chrono>
#include <cstdint>

#include "data/items/item_data.h"
#include "data/items/reinforce_slot.h"

using TDateTime = std::chrono::system_clock::time_point;

class TKelItem {
 public:
  virtual ~TKelItem() = default;
  virtual int32_t GetAttr() const = 0;
  // The type without category (the ItemType column of its table).
  virtual int32_t GetItemType() const = 0;
};

class TEquippableItem : public TKelItem {
 public:
  int64_t ID = 0;
  TReinforceSlot ReinforceSlot;

  virtual int32_t GetAttack() const = 0;
  virtual int32_t GetSkill() const = 0;
  virtual int32_t GetEquipPos() const = 0;
  virtual int32_t GetWeaponType() const = 0;
  virtual bool IsStar() const = 0;
  bool HasReinforceStone() const { return ReinforceSlot.HasStone(); }

 protected:
  explicit TEquippableItem(int64_t id) : ID(id) {}
};

class TBeItem : public TEquippableItem {
 public:
  // A new instance numbered `id`, with empty reinforce slots.
  TBeItem(const TBeItemData& data, int64_t id) : TEquippableItem(id), Data(&data) {}

  const TBeItemData* Data;

  int32_t GetAttr() const override { return Data->Attr; }
  int32_t GetItemType() const override { return Data->ItemType; }
  int32_t GetAttack() const override { return Data->Attack; }
  int32_t GetSkill() const override { return Data->Skill; }
  int32_t GetEquipPos() const override { return Data->EquipPos; }
  int32_t GetWeaponType() const override { return Data->WeaponType; }
  bool IsStar() const override { return false; }
};

class TStarBeItem : public TEquippableItem {
 public:
  // A new instance numbered `id`: not in use, no additional time.
  TStarBeItem(const TStarItemData& data, int32_t count, int64_t id)
      : TEquippableItem(id), Data(&data), Count(count) {}

  const TStarItemData* Data;
  int32_t Count;
  TDateTime StartTime{};      // when it was first used
  int32_t AdditionalTime = 0;  // seconds carried over from renewals

  int32_t GetAttr() const override { return Data->Attr; }
  int32_t GetItemType() const override { return Data->ItemType; }
  // The worn side comes from the linked equipment row; 0 without a link.
  int32_t GetAttack() const override;
  int32_t GetSkill() const override;
  int32_t GetEquipPos() const override;
  int32_t GetWeaponType() const override;
  bool IsStar() const override { return true; }

  bool IsCoItem() const { return Data->IsCoItem(); }
  bool Use() const { return FUse; }
  // Setting true starts the clock at `now`; setting the value it already has changes nothing.
  void SetUse(bool value, TDateTime now = std::chrono::system_clock::now());

  // 0 for a stacking item. Otherwise Day days plus AdditionalTime, less the whole seconds since
  // StartTime while in use, never below 0.
  int64_t RemainTimeInSecond(TDateTime now = std::chrono::system_clock::now()) const;
  // A timed item in use whose time has run out.
  bool IsPast(TDateTime now = std::chrono::system_clock::now()) const;

 private:
  bool FUse = false;
};

class TCoItem : public TKelItem {
 public:
  TCoItem(const TCoItemData& data, int32_t count) : Data(&data), Count(count) {}

  const TCoItemData* Data;
  int32_t Count;

  int32_t GetAttr() const override { return Data->Attr; }
  int32_t GetItemType() const override { return Data->ItemType; }
  void Inc(int32_t value) { Count += value; }
  void Dec(int32_t value) { Count -= value; }
};

class TEnItem : public TKelItem {
 public:
  // The client shows enhancement items with attribute codes 6 above the table's.
  static constexpr int32_t kAttrOffset = 6;

  TEnItem(const TEnItemData& data, int32_t count) : Data(&data), Count(count) {}

  const TEnItemData* Data;
  int32_t Count;

  int32_t GetAttr() const override { return Data->Attr + kAttrOffset; }
  int32_t GetItemType() const override { return Data->ItemType; }
  void Inc(int32_t value) { Count += value; }
  void Dec(int32_t value) { Count -= value; }
};
