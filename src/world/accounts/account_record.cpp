/*
 * Copies an account's stored values out of a TChara into a TAccountRecord, turning every pointer
 * into a plain value so that the record can be made into a document after the global lock is
 * released. Both SnapshotAccount overloads run the same body. The overload that fills a record
 * passed in by the caller appends to that record's lists without clearing them, so the record must
 * be fresh. The helpers copy item lists entry by entry and choose which location to store.
 */
#include "world/accounts/account_record.h"

#include "data/skill_data.h"
#include "world/field/field.h"

namespace {

// The copy is taken under the global lock for every changed account at once: plain copies only.
const TAccountRecord::TSlots& SlotsOf(const TReinforceSlot& slot) { return slot.Slots; }

std::vector<TAccountRecord::TBeEntry> BeEntries(const TBeItemList& list) {
  std::vector<TAccountRecord::TBeEntry> entries;
  entries.reserve(list.Items().size());
  // Each entry gets the item's type and its own copy of the slot array. The copy is made when the
  // brace initialiser copies from the reference that SlotsOf returns.
  for (const auto& item : list.Items()) entries.push_back({item->GetItemType(), SlotsOf(item->ReinforceSlot)});
  return entries;
}

template <class TList>
std::vector<TAccountRecord::TCountedEntry> CountedEntries(const TList& list) {
  std::vector<TAccountRecord::TCountedEntry> entries;
  entries.reserve(list.Items().size());
  for (const auto& item : list.Items()) entries.push_back({item->GetItemType(), item->Count});
  return entries;
}

// The field and cell the character is to reappear in. Outside a plain field that is where it
// stood before entering the lobby, room or episode; an account loaded but never entered has
// no previous field yet, so its current one stands.
void TakeLocation(const TChara& chara, TAccountRecord& record) {
  const TField* field = chara.Field;
  TMapPoint point = chara.Point();
  // Example: a character in a room whose PrevField is set is stored at PrevField and PrevPoint. A
  // character in a plain field, or one with no PrevField, is stored at Field and Point.
  if (chara.FieldState() != TFieldState::fsNormal && chara.PrevField != nullptr) {
    field = chara.PrevField;
    point = chara.PrevPoint;
  }
  record.HasField = field != nullptr;
  // With no field, HasField stays false and FieldID and Point keep the record's defaults.
  // WriteAccount turns this into the start field with no position.
  if (field == nullptr) return;
  record.FieldID = field->ID();
  record.Point = point;
}

}  // namespace

TAccountRecord SnapshotAccount(const TChara& chara) {
  TAccountRecord record;
  SnapshotAccount(chara, record);
  return record;
}

void SnapshotAccount(const TChara& chara, TAccountRecord& r) {
  r.AccountID = chara.AccountID();
  r.Password = chara.Password();
  r.HasChara = chara.HasChara();
  // An account without a character stores only its ID and password, and every other field keeps
  // its default.
  if (!r.HasChara) return;
  r.Name = chara.Name;
  r.CharaID = chara.ID;
  r.TelNumber = chara.TelNumber;
  r.Sex = chara.Sex;
  r.School = chara.School;
  r.Face = chara.Face;
  r.Hair = chara.Hair;
  r.Skin = chara.Skin;
  r.BirthMonth = chara.BirthMonth;
  r.BirthDay = chara.BirthDay;
  r.BloodType = chara.BloodType;
  r.AuthType = chara.AuthType();
  TakeLocation(chara, r);
  r.SaveFieldId = chara.SaveFieldId;
  r.SavePoint = chara.SavePoint;

  for (int i = 0; i < kMemoPointCount; ++i) {
    const TMemoPoint& point = chara.MemoPoints[size_t(i)];
    // Memo slots that are unavailable or have no field are left out. Index keeps the slot number,
    // so the gaps between slots survive a round trip.
    if (!point.Available || point.Field == nullptr) continue;
    r.Memo.push_back({i, point.Field->ID(), point.Point.X, point.Point.Y});
  }
  r.Equips.reserve(chara.Equips.InnerItems.size());
  for (const TEquippableItem* item : chara.Equips.InnerItems) {
    bool star = item->IsStar();
    // An equipped item is stored as its position in StarBeItemList or BeItemList, chosen by
    // IsStar, because a pointer cannot be written into a document.
    int index = star ? chara.StarBeItemList.IndexOf(static_cast<const TStarBeItem*>(item))
                     : chara.BeItemList.IndexOf(static_cast<const TBeItem*>(item));
    r.Equips.push_back({star, index});
  }

  r.BeItems = BeEntries(chara.BeItemList);
  r.CoItems = CountedEntries(chara.CoItemList);
  r.EnItems = CountedEntries(chara.EnItemList);
  r.StarBeItems.reserve(chara.StarBeItemList.Items().size());
  for (const auto& item : chara.StarBeItemList.Items()) {
    TAccountRecord::TStarEntry entry;
    entry.Type = item->GetItemType();
    entry.Count = item->Count;
    entry.IsCoItem = item->IsCoItem();
    entry.Use = item->Use();
    entry.StartTime = item->StartTime;
    entry.AdditionalTime = item->AdditionalTime;
    entry.Slots = SlotsOf(item->ReinforceSlot);
    r.StarBeItems.push_back(entry);
  }
  for (int i = 0; i < kLockerCount; ++i) {
    const TLockerInventory& locker = chara.Lockers[size_t(i)];
    r.Lockers[size_t(i)] = {BeEntries(locker.BeItemList), CountedEntries(locker.CoItemList),
                            CountedEntries(locker.EnItemList)};
  }

  for (size_t i = 0; i < chara.QuickSlots.size(); ++i) {
    const TQuickSlotItem& slot = chara.QuickSlots[i];
    TAccountRecord::TQuickSlot& quick = r.QuickSlots[i];
    quick.Kind = slot.Kind;
    // For item slots the item ID is converted to a position in the list. Kinds other than 2, 105
    // and 3 keep Value 0 from the record's value-initialisation.
    if (slot.Kind == 2) quick.Value = chara.BeItemList.IndexOfItemID(slot.BeItemID);
    else if (slot.Kind == 105) quick.Value = chara.StarBeItemList.IndexOfItemID(slot.BeItemID);
    else if (slot.Kind == 3) quick.Value = slot.CoItemType;
  }

  r.Level = chara.Level();
  r.Exp = chara.Exp;
  r.DexLevel = chara.DexLevel;
  r.DexExp = chara.DexExp;
  r.Grade = chara.Grade;
  r.TitleID = chara.TitleID();
  r.SkillPoint = chara.SkillPoint;
  r.Taff = chara.Taff;
  r.ShopPoint = chara.ShopPoint;
  r.Skills.reserve(chara.SkillList.size());
  // Skills are stored by item type, which ReadCharacter resolves back to a skill through its
  // lookup.
  for (const TSkillDesc2Data* skill : chara.SkillList) r.Skills.push_back(skill->ItemType);
  r.SkillHotKey = chara.SkillHotKey;
  r.TagType = chara.TagType();
  r.ShowPicket = chara.ShowPicket;
  r.Contents = chara.Contents;
  r.Denied = chara.Denied;
  r.Nick = chara.Nick();
  r.Variables.reserve(chara.Variables.Count());
  for (size_t i = 0; i < chara.Variables.Count(); ++i) {
    const TScriptValue& value = chara.Variables.GetItem(i);
    r.Variables.emplace_back(value.Name(), value.StrValue());
  }
}
