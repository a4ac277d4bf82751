// Rows of the attack and skill tables: weapon attack ratios (db/AtkWeapon.txt), skills
// (db/SkillDesc.txt) and skill levels (db/SkillDesc2.txt), each looked up by its item type.
// Owned by their TKelItemDB in TGameData; read-only after loading.
#pragma once

#include <string>

#include "data/column_binding.h"
#include "data/kel_item_data.h"

// The attack ratio of a plain attack or skill; ItemType is the attack's ID.
struct TAtkWeaponData : TKelItemData {
  int32_t AtkRatio = 0;

  static const TColumnList<TAtkWeaponData>& Columns() {
    static const auto columns =
        WithBaseColumns<TAtkWeaponData, TKelItemData>({Bind(5, &TAtkWeaponData::AtkRatio)});
    return columns;
  }
};

// A skill as a whole; ItemType is the type of its first level.
struct TSkillDescData : TKelItemData {
  std::string Name;
  int32_t RequiredSkill = 0;
  int32_t WeaponType = 0;

  static const TColumnList<TSkillDescData>& Columns() {
    static const auto columns = WithBaseColumns<TSkillDescData, TKelItemData>(
        {Bind(2, &TSkillDescData::Name), Bind(4, &TSkillDescData::RequiredSkill),
         Bind(5, &TSkillDescData::WeaponType)});
    return columns;
  }
};

// One level of a skill; ItemType is this level's skill type, BaseID the type of the first level.
struct TSkillDesc2Data : TKelItemData {
  int32_t BaseID = 0;
  int32_t RequiredGrade = 0;
  int32_t Level = 0;
  int32_t NextID = 0;
  int32_t RequiredDex = 0;
  int32_t SkillType = 0;  // 2: passive, adds its status values to the character
  int32_t Power = 0;
  int32_t Time = 0;
  int32_t Atk = 0;
  int32_t Def = 0;
  int32_t Hit = 0;
  int32_t Eva = 0;
  int32_t Cri = 0;
  int32_t Hp = 0;
  int32_t AtkSpd = 0;
  int32_t MovSpd = 0;
  int32_t CoolTime = 0;
  int32_t BasicRegain = 0;
  int32_t RequireID = 0;
  int32_t WeaponType = 0;

  static const TColumnList<TSkillDesc2Data>& Columns() {
    using T = TSkillDesc2Data;
    static const auto columns = WithBaseColumns<T, TKelItemData>(
        {Bind(1, &T::BaseID), Bind(4, &T::RequiredGrade), Bind(5, &T::Level), Bind(6, &T::NextID),
         Bind(7, &T::RequiredDex), Bind(12, &T::SkillType), Bind(13, &T::Power), Bind(14, &T::Time),
         Bind(15, &T::Atk), Bind(16, &T::Def), Bind(17, &T::Hit), Bind(18, &T::Eva), Bind(19, &T::Cri),
         Bind(20, &T::Hp), Bind(21, &T::AtkSpd), Bind(22, &T::MovSpd), Bind(23, &T::CoolTime),
         Bind(24, &T::BasicRegain), Bind(25, &T::RequireID), Bind(26, &T::WeaponType)});
    return columns;
  }
};
