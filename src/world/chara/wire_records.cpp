/*
 * Turns world objects into the plain records the message layouts take, each function reading one
 * character, item, monster, field object or gate and returning a fresh record by value. Larger
 * records are built from smaller ones: the play info embeds the status info, the other-character
 * info embeds the display info, and both show worn equipment through the same equip-item record.
 * Nothing here changes the world.
 */
#include "world/chara/wire_records.h"

#include "data/items/kel_item.h"
#include "data/skill_data.h"
#include "world/chara/chara.h"
#include "world/chara/experience_table.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/field/field_object.h"
#include "world/field/warp_gate.h"
#include "world/monster/monster.h"

namespace {
// Copies each reinforce slot's value in slot order.
TStoneTypes StonesOf(const TReinforceSlot& slot) {
  TStoneTypes stones{};
  for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) stones[size_t(i)] = slot.Get(i);
  return stones;
}

// Equip positions 1..kShownEquipPositions fill entries from 0 upwards; an empty position leaves
// its entry at its default.
TShownEquips ShownEquipsOf(const TChara& chara) {
  TShownEquips shown{};
  for (int pos = 1; pos <= kShownEquipPositions; ++pos)
    if (const TEquippableItem* item = chara.Equips.GetItem(pos)) shown[size_t(pos - 1)] = EquipItemInfoOf(*item);
  return shown;
}
}  // namespace

// A null field gives 0, as for a character outside any field.
int32_t FieldIDOf(const TField* field) { return field ? field->ID() : 0; }

TEquipItemInfo EquipItemInfoOf(const TEquippableItem& item) {
  TEquipItemInfo info;
  info.ID = item.ID;
  info.ItemType = item.GetItemType();
  info.IsStar = item.IsStar();
  info.WeaponType = item.GetWeaponType();
  info.Stones = StonesOf(item.ReinforceSlot);
  return info;
}

TCharByulItemEffectInfo EffectInfoOf(const TChara& chara) {
  return {chara.TagType(), chara.ShowPicket, chara.Contents};
}

// Without a character only HasChara is filled; every other field keeps its default.
TCharDispInfo DispInfoOf(const TChara& chara) {
  TCharDispInfo info;
  info.HasChara = chara.HasChara();
  if (!info.HasChara) return info;
  info.ID = chara.ID;
  info.Grade = chara.Grade;
  info.Name = chara.Name;
  info.School = chara.School;
  info.TelNumber = chara.TelNumber;
  info.Taff = chara.Taff;
  info.Sex = chara.Sex;
  info.Face = chara.Face;
  info.Hair = chara.Hair;
  info.Skin = chara.Skin;
  info.Nick = chara.Nick();
  info.Level = chara.Level();
  info.Equips = ShownEquipsOf(chara);
  return info;
}

TOtherCharInfo OtherCharInfoOf(const TChara& chara) {
  TOtherCharInfo info;
  info.Disp = DispInfoOf(chara);
  // DispInfoOf leaves the ID unset when HasChara() is false; setting it here makes this record
  // carry the ID in every case.
  info.Disp.ID = chara.ID;
  info.Point = chara.Point();
  info.State = chara.State();
  info.Dir = chara.Dir();
  info.TitleID = chara.TitleID();
  // 0 stands for no weapon, here and in the other records that show a weapon.
  info.WeaponItemType = chara.Weapon ? chara.Weapon->GetItemType() : 0;
  info.Effect = EffectInfoOf(chara);
  return info;
}

TCharStatusInfo StatusInfoOf(const TChara& c) {
  TCharStatusInfo s;
  s.Grade = c.Grade;
  s.Level = c.Level();
  s.Pow = c.Pow();
  s.Speed = c.Speed();
  s.Skill = c.Skill();
  s.Luck = c.Luck();
  s.MaxHP = c.MaxHP();
  s.Atk = c.Atk();
  s.Def = c.Def();
  s.Hit = c.Hit();
  s.Evasion = c.Evasion();
  s.Critical = c.Critical();
  s.AtkSpeed = c.AtkSpeed();
  s.MovSpeed = c.MovSpeed();
  s.CoolTime = c.CoolTime();
  return s;
}

TLevelInfo LevelInfoOf(const TChara& chara) {
  // Current experience together with the experience needed to leave the current level.
  return {chara.Level(), chara.Exp, chara.MaxExp(), chara.SkillPoint};
}

TCharPlayInfo PlayInfoOf(const TChara& c) {
  TCharPlayInfo info;
  info.ID = c.ID;
  info.Name = c.Name;
  info.TelNumber = c.TelNumber;
  info.Sex = c.Sex;
  info.School = c.School;
  info.Face = c.Face;
  info.Hair = c.Hair;
  info.Skin = c.Skin;
  info.Taff = c.Taff;
  info.ShopPoint = c.ShopPoint;
  info.Status = StatusInfoOf(c);
  info.BaseHP = c.BaseHP();
  info.CurrentHP = c.CurrentHP();
  info.BaseAtk = c.BaseAtk();
  info.BaseDef = c.BaseDef();
  info.BaseHit = c.BaseHit();
  info.FieldID = FieldIDOf(c.Field);
  info.Point = c.Point();
  for (const TQuickSlotItem& slot : c.QuickSlots)
    info.QuickSlots.push_back({slot.Kind, slot.BeItemID, slot.CoItemType, slot.Dummy});
  info.GaugeMax = c.GaugeMax;
  info.GaugeCurrent = c.GaugeCurrent;
  info.ChargePoint = c.ChargePoint;
  info.Exp = c.Exp;
  info.MaxExp = c.MaxExp();
  info.TitleID = c.TitleID();
  info.Nick = c.Nick();
  info.Equips = ShownEquipsOf(c);
  // Weapon types 1 to 4 fill entries 0 to 3.
  for (int w = 1; w <= 4; ++w) info.Dex[size_t(w - 1)] = {c.DexLevel[w], c.DexExp[w], DexExpTable(w)};
  info.SkillPoint = c.SkillPoint;
  for (const TSkillDesc2Data* skill : c.SkillList) info.SkillTypes.push_back(skill->ItemType);
  // Hot-key pages are flattened into one list, page after page.
  for (const auto& page : c.SkillHotKey) info.SkillHotKeys.insert(info.SkillHotKeys.end(), page.begin(), page.end());
  return info;
}

TInventoryInfo InventoryOf(const TChara& c) {
  TInventoryInfo items;
  for (const auto& item : c.BeItemList.Items()) items.BeItems.push_back(EquipItemInfoOf(*item));
  for (const auto& item : c.CoItemList.Items()) items.CoItems.push_back({item->GetItemType(), item->Count});
  for (const auto& item : c.EnItemList.Items()) items.EnItems.push_back({item->GetItemType(), item->Count});
  // Star items go out with their Use() value and remaining time in whole seconds, narrowed to
  // int32_t.
  for (const auto& item : c.StarBeItemList.Items()) items.StarItems.push_back(StarItemInfoOf(*item));
  return items;
}

// A locker shows plain, consumable and enhancement items, never star items.
TLockerItems LockerItemsOf(const TLockerInventory& locker) {
  TLockerItems items;
  for (const auto& item : locker.BeItemList.Items()) items.BeItems.push_back(EquipItemInfoOf(*item));
  for (const auto& item : locker.CoItemList.Items()) items.CoItems.push_back({item->GetItemType(), item->Count});
  for (const auto& item : locker.EnItemList.Items()) items.EnItems.push_back({item->GetItemType(), item->Count});
  return items;
}

TStarItemInfo StarItemInfoOf(const TStarBeItem& item) {
  return {item.ID, item.GetItemType(), item.Count, item.Use(), int32_t(item.RemainTimeInSecond()),
          StonesOf(item.ReinforceSlot)};
}

TPCInfo PCInfoOf(const TChara& c) {
  return {c.ID, c.Name, c.Sex, c.Grade, c.Weapon ? c.Weapon->GetWeaponType() : 0, c.TelNumber};
}

TCharBriefInfo BriefInfoOf(const TChara& c) { return {c.ID, c.Name, c.TelNumber}; }

TFriendInfo FriendInfoOf(const TChara& c) { return {c.ID, c.TelNumber, c.Name, c.CommLogin()}; }

TChatSpeaker SpeakerOf(const TChara& c) { return {c.ID, c.Name}; }

TAccountInfoRecord AccountInfoOf(const TChara& c) {
  TAccountInfoRecord info;
  info.AccountID = c.AccountID();
  info.HasChara = c.HasChara();
  info.CharaName = c.Name;
  info.Denied = c.Denied;
  info.AuthType = uint8_t(c.AuthType());
  info.CommLogin = c.CommLogin();
  info.FieldID = FieldIDOf(c.Field);
  info.Point = c.Point();
  return info;
}

TFieldPlace FieldPlaceOf(const TChara& c) {
  TFieldPlace place;
  place.FieldID = FieldIDOf(c.Field);
  place.Point = c.Point();
  // The hunt field ID is set only when the character is in a hunt field; otherwise it keeps its
  // default.
  place.Hunting = c.Field && c.Field->IsHuntField();
  if (place.Hunting) place.HuntFieldID = c.Field->HuntFieldID();
  return place;
}

// Normal field, wait room and episode map to their load kinds; any other state gives none.
TFieldLoadKind FieldLoadKindOf(const TChara& c) {
  switch (c.FieldState()) {
    case TFieldState::fsNormal: return TFieldLoadKind::flkField;
    case TFieldState::fsRoom: return TFieldLoadKind::flkRoom;
    case TFieldState::fsEpisode: return TFieldLoadKind::flkEpisode;
    default: return TFieldLoadKind::flkNone;
  }
}

TFieldPlace FieldLoadPlaceOf(const TChara& c) {
  TFieldPlace place = FieldPlaceOf(c);
  // A character in a wait room loads the room's field instead of its own Field, at the same cell.
  if (c.FieldState() == TFieldState::fsRoom) place.FieldID = c.RoomFieldID();
  return place;
}

// The last value is true while the monster has a target.
TMonsterInfo MonsterInfoOf(const TMonster& m) {
  return {m.Id(), m.MonsterType(), m.CurrentHp(), m.MaxHp(), m.Point(), m.Dir(), m.Target() != nullptr};
}

TMonsterStep MonsterStepOf(const TMonster& m) {
  return {m.Id(), m.Point(), m.NextPoint(), m.MoveMotion(), m.MoveSpeedRate()};
}

TFieldObjectInfo FieldObjectInfoOf(const TFieldObject& o) { return o; }

TEpisodeObjectInfo EpisodeObjectInfoOf(const TEpisodeObject& o) {
  return {o.ShellID, o.ObjectID, o.ActionType, o.HasHP, o.CurrentHp, o.MaxHp, o.CellX(), o.CellY(), o.Dir};
}

TWarpGateInfo WarpGateInfoOf(const TWarpGate& g) { return g; }

TEpisodePlayerRec EpisodePlayerOf(const TChara& c) {
  // Sex, grade and weapon type are each narrowed to one byte for the episode layout.
  return {c.ID, c.Name, uint8_t(c.Sex), uint8_t(c.Grade), uint8_t(c.Weapon ? c.Weapon->GetWeaponType() : 0),
          c.TeamID, c.TelNumber};
}
