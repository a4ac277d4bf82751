/*
 * Implements the star item's worn-side getters and its clock. The time left comes from the row's
 * Day lifetime plus AdditionalTime, less the seconds since StartTime.
 */
#include "data/items/kel_item.h"

#include <algorithm>

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

int32_t TStarBeItem::GetAttack() const { return Data->BeItemData ? Data->BeItemData->Attack : 0; }
int32_t TStarBeItem::GetSkill() const { return Data->BeItemData ? Data->BeItemData->Skill : 0; }
int32_t TStarBeItem::GetEquipPos() const {
  return Data->BeItemData ? Data->BeItemData->EquipPos : 0;
}
int32_t TStarBeItem::GetWeaponType() const {
  return Data->BeItemData ? Data->BeItemData->WeaponType : 0;
}

void TStarBeItem::SetUse(bool value, TDateTime now) {
  // Setting true again does not restart the clock, and setting false leaves StartTime as it was.
  if (FUse == value) return;
  FUse = value;
  if (value) StartTime = now;
}

int64_t TStarBeItem::RemainTimeInSecond(TDateTime now) const {
  if (IsCoItem()) return 0;
  // For example, Day 1 and AdditionalTime 600 after 3600 seconds in use give 86400 + 600 - 3600 =
  // 83400 seconds left.
  int64_t remain = int64_t(Data->Day) * kSecondsPerDay + AdditionalTime;
  if (FUse) {
    // A start time ahead of the clock has used nothing yet.
    int64_t used = std::chrono::floor<std::chrono::seconds>(now - StartTime).count();
    remain -= std::max<int64_t>(used, 0);
  }
  return std::max<int64_t>(remain, 0);
}

bool TStarBeItem::IsPast(TDateTime now) const {
  return !IsCoItem() && FUse && RemainTimeInSecond(now) == 0;
}
