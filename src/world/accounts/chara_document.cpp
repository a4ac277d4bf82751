/*
 * Converts between an account and its stored XML document, in both directions. Writing takes a
 * TAccountRecord that already holds plain values and appends one element per value under an
 * Account element, with each list written as Item children carrying attributes; DocumentText and
 * AccountDocument then turn this into UTF-16 text. Reading parses the text, after which
 * ReadAccount adds a TChara to the list and ReadCharacter fills it through FindValue, which
 * accepts a value either as an attribute or as the text of a child element. Reading errors are
 * raised as TDocumentError, and ReadAccount catches them so that an account read only in part is
 * still listed, with Complete left false.
 */
#include "world/accounts/chara_document.h"

#include <charconv>
#include <limits>
#include <optional>
#include <sstream>

#include "base/ascii_text.h"
#include "base/code_page.h"
#include "base/log.h"
#include "data/skill_data.h"
#include "store/password.h"
#include "store/stored_time.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

namespace {

constexpr uint16_t kNoPosition = 0xFFFF;  // X and Y default to -1, that is 65535

// --- Writing ---

void Put(pugi::xml_node node, const char* name, const std::string& value) {
  node.append_child(name).text().set(value.c_str());
}
// Integers of every width use this overload. A uint8_t such as BirthMonth converts to int64_t
// rather than to a string, so 7 is written as the digits "7", not as a character.
void Put(pugi::xml_node node, const char* name, int64_t value) { Put(node, name, std::to_string(value)); }
// The value is written as "true" or "false", which ToBool reads back in any letter case.
void PutBool(pugi::xml_node node, const char* name, bool value) {
  Put(node, name, std::string(value ? "true" : "false"));
}

void Attr(pugi::xml_node item, const char* name, int64_t value) {
  item.append_attribute(name).set_value(std::to_string(value).c_str());
}
void AttrBool(pugi::xml_node item, const char* name, bool value) {
  item.append_attribute(name).set_value(value ? "true" : "false");
}

void PutSlots(pugi::xml_node item, const TAccountRecord::TSlots& slots) {
  static constexpr const char* kNames[] = {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4"};
  for (size_t i = 0; i < slots.size(); ++i) Attr(item, kNames[i], slots[i]);
}

void PutBeItems(pugi::xml_node node, const std::vector<TAccountRecord::TBeEntry>& list) {
  pugi::xml_node items = node.append_child("BeItems");
  for (const TAccountRecord::TBeEntry& item : list) {
    pugi::xml_node entry = items.append_child("Item");
    Attr(entry, "Type", item.Type);
    PutSlots(entry, item.Slots);
  }
}

void PutCountedItems(pugi::xml_node node, const char* name,
                     const std::vector<TAccountRecord::TCountedEntry>& list) {
  pugi::xml_node items = node.append_child(name);
  for (const TAccountRecord::TCountedEntry& item : list) {
    pugi::xml_node entry = items.append_child("Item");
    Attr(entry, "Type", item.Type);
    Attr(entry, "Count", item.Count);
  }
}

void PutStarBeItems(pugi::xml_node node, const std::vector<TAccountRecord::TStarEntry>& list) {
  pugi::xml_node items = node.append_child("StarBeItems");
  for (const TAccountRecord::TStarEntry& item : list) {
    pugi::xml_node entry = items.append_child("Item");
    Attr(entry, "Type", item.Type);
    Attr(entry, "Count", item.Count);
    // Goods keep only Type and Count. ReadStarBeItems likewise reads no clock, Use or slots for
    // them.
    if (item.IsCoItem) continue;
    AttrBool(entry, "Use", item.Use);
    // StartTime goes through FormatStoredTime so that ParseStoredTime can read it back.
    entry.append_attribute("StartTime").set_value(FormatStoredTime(item.StartTime).c_str());
    Attr(entry, "AdditionalTime", item.AdditionalTime);
    PutSlots(entry, item.Slots);
  }
}

// --- Reading ---

// The reading rule: the element's attribute of that name, else the text of its first child
// element of that name when not empty.
std::optional<std::string> FindValue(pugi::xml_node node, const char* name) {
  // An attribute takes precedence over a child element of the same name, and an attribute is
  // accepted even when empty. An empty child element counts as absent, so <Name/> makes Required
  // throw.
  if (pugi::xml_attribute attribute = node.attribute(name)) return std::string(attribute.value());
  if (pugi::xml_node child = node.child(name)) {
    std::string text = child.text().get();
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

std::string Required(pugi::xml_node node, const char* name) {
  std::optional<std::string> value = FindValue(node, name);
  if (!value) throw TDocumentError(fmt::format("Attribute \"{}\" not found.", name));
  return *value;
}

template <class T>
T ToInt(const std::string& text, const char* name) {
  // Example: " +42 " is trimmed to "+42", loses its plus because from_chars does not accept one,
  // and parses to 42. "42x" fails because parsing stops before the x, and "300" read as uint8_t
  // fails the range check. Each of these throws TDocumentError naming the text.
  std::string_view digits = TrimAscii(text, kWhiteSpace);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
    throw TDocumentError(fmt::format("\"{}\" is not a valid value for {}", text, name));
  return static_cast<T>(value);
}

bool ToBool(const std::string& text, const char* name) {
  std::string_view word = TrimAscii(text, kWhiteSpace);
  if (SameAsciiNoCase(word, "true")) return true;
  if (SameAsciiNoCase(word, "false")) return false;
  // Any other word must be a whole number: "0" gives false, "2" or "-1" give true, and "yes"
  // throws.
  return ToInt<int64_t>(text, name) != 0;
}

template <class T>
T ReadInt(pugi::xml_node node, const char* name, T fallback) {
  std::optional<std::string> value = FindValue(node, name);
  // A missing value gives the fallback, but a value that is present and not a valid T throws
  // rather than falling back.
  return value ? ToInt<T>(*value, name) : fallback;
}

template <class T>
T RequiredInt(pugi::xml_node node, const char* name) {
  return ToInt<T>(Required(node, name), name);
}

bool ReadBool(pugi::xml_node node, const char* name, bool fallback) {
  std::optional<std::string> value = FindValue(node, name);
  return value ? ToBool(*value, name) : fallback;
}

std::string ReadText(pugi::xml_node node, const char* name) {
  return FindValue(node, name).value_or(std::string());
}

// A cell coordinate: the stored text is a number whose low 16 bits are the coordinate, so the
// default -1 reads as 65535.
uint16_t ReadCoordinate(pugi::xml_node node, const char* name, uint16_t fallback) {
  // The fallback goes in as int16_t so that a missing value round-trips: 0xFFFF becomes -1, is
  // read as int32_t -1 and truncates back to 65535. A stored 70000 keeps only its low 16 bits,
  // giving 4464.
  return static_cast<uint16_t>(ReadInt<int32_t>(node, name, static_cast<int16_t>(fallback)));
}

// Every child element named exactly "Item" of the list element of that name.
template <class TFunc>
void ForEachItem(pugi::xml_node node, const char* listName, TFunc&& func) {
  // A missing list element gives a null node with no children, so an absent list reads the same as
  // an empty one.
  for (pugi::xml_node item : node.child(listName).children("Item")) func(item);
}

void ReadSlots(pugi::xml_node item, TReinforceSlot& slot) {
  static constexpr const char* kNames[] = {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4"};
  // A missing slot attribute reads as 0.
  for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) slot.Set(i, ReadInt<int32_t>(item, kNames[i], 0));
}

void ReadBeItems(pugi::xml_node node, TBeItemList& list) {
  ForEachItem(node, "BeItems", [&](pugi::xml_node item) {
    // A missing Type is passed to Add as -1. When Add returns a negative position, the item's
    // slots are not read.
    int index = list.Add(ReadInt<int32_t>(item, "Type", -1));
    if (index >= 0) ReadSlots(item, list[index].ReinforceSlot);
  });
}

template <class TList>
void ReadCountedItems(pugi::xml_node node, const char* name, TList& list) {
  ForEachItem(node, name, [&](pugi::xml_node item) {
    // A missing Count reads as 0 and a missing Type as -1, and both are passed to IncItem as they
    // are.
    int32_t count = ReadInt<int32_t>(item, "Count", 0);
    list.IncItem(ReadInt<int32_t>(item, "Type", -1), count);
  });
}

void ReadStarBeItems(pugi::xml_node node, TStarBeItemList& list) {
  ForEachItem(node, "StarBeItems", [&](pugi::xml_node item) {
    int32_t count = ReadInt<int32_t>(item, "Count", 0);
    int index = list.Add(ReadInt<int32_t>(item, "Type", -1), count);
    if (index < 0) return;
    TStarBeItem& star = list[index];
    // Goods have no clock: Use is forced off, and StartTime, AdditionalTime and the slots keep
    // whatever Add gave them.
    if (star.IsCoItem()) {
      star.SetUse(false);
      return;
    }
    star.SetUse(ReadBool(item, "Use", false));
    // Set after Use, which starts the clock at the present.
    std::optional<std::string> start = FindValue(item, "StartTime");
    // An absent or unparsable StartTime becomes a default TStoredTime instead of failing the
    // account.
    star.StartTime = start ? ParseStoredTime(*start).value_or(TStoredTime{}) : TStoredTime{};
    star.AdditionalTime = ReadInt<int32_t>(item, "AdditionalTime", 0);
    ReadSlots(item, star.ReinforceSlot);
  });
}

void ReadEquips(pugi::xml_node node, TChara& chara) {
  ForEachItem(node, "Equips", [&](pugi::xml_node item) {
    bool star = ReadBool(item, "Star", false);
    // A missing Star reads as false and a missing Index as -1, and DoEquipByIndex receives both as
    // read.
    chara.DoEquipByIndex(ReadInt<int32_t>(item, "Index", -1), star);
  });
}

void ReadQuickSlots(pugi::xml_node node, TChara& chara) {
  // Slots are filled in document order starting from slot 0. Slots after the last Item keep their
  // current contents.
  size_t slot = 0;
  ForEachItem(node, "QuickSlots", [&](pugi::xml_node item) {
    if (slot >= chara.QuickSlots.size()) return;  // only ten slots: the surplus is ignored
    TQuickSlotItem& quick = chara.QuickSlots[slot++];
    int32_t kind = ReadInt<int32_t>(item, "Kind", 0);
    // The stored Index is a position in the list, which is converted here to the item's ID;
    // SnapshotAccount converts the ID back into a position. Example: Index 3 in a list of 2 items
    // resets the whole slot to its default.
    auto fromList = [&](const auto& list) {
      int index = ReadInt<int32_t>(item, "Index", -1);
      if (index >= 0 && index < list.Count()) {
        quick.Kind = kind;
        quick.BeItemID = list[index].ID;
      } else {
        quick = TQuickSlotItem{};
      }
    };
    switch (kind) {
      case 0: quick = TQuickSlotItem{}; break;
      case 2: fromList(chara.BeItemList); break;
      case 105: fromList(chara.StarBeItemList); break;
      case 3:
        quick.Kind = kind;
        // This kind stores an item type rather than a position, so it needs no list and keeps
        // whatever value it reads.
        quick.CoItemType = ReadInt<int32_t>(item, "Type", 0);
        break;
      // Any other Kind is stored on its own, and the slot's other fields keep their previous
      // values.
      default: quick.Kind = kind; break;
    }
  });
}

// The field of FieldID (else field 90, else the first field) and the stored cell when one can
// stand there, else the centre of the field's map.
void PlaceCharacter(pugi::xml_node node, TChara& chara) {
  TFieldList* fields = chara.Owner().Env().Fields;
  // With no field list, or an empty one, Field and Point stay as they were.
  if (fields == nullptr || fields->Empty()) return;
  TField* field = fields->FindByID(ReadInt<int32_t>(node, "FieldID", kStartFieldID));
  // In this case the stored X and Y are not used, and the fallback field is entered at the centre
  // of its map.
  if (field == nullptr) {
    field = fields->FindByID(kStartFieldID);
    if (field == nullptr) field = &(*fields)[0];
    chara.Field = field;
    chara.SetPoint(field->MData().CenterPoint());
    return;
  }
  chara.Field = field;
  // A missing X or Y reads as 65535. CanMove then decides whether the stored cell is kept;
  // WriteAccount writes exactly these values for an account never placed.
  uint16_t x = ReadCoordinate(node, "X", kNoPosition);
  uint16_t y = ReadCoordinate(node, "Y", kNoPosition);
  chara.SetPoint(field->CanMove(x, y) ? TMapPoint{x, y} : field->MData().CenterPoint());
}

void ReadMemo(pugi::xml_node node, TChara& chara) {
  TFieldList* fields = chara.Owner().Env().Fields;
  ForEachItem(node, "Memo", [&](pugi::xml_node item) {
    int32_t index = ReadInt<int32_t>(item, "Index", -1);
    TField* field = fields ? fields->FindByID(ReadInt<int32_t>(item, "Field", -1)) : nullptr;
    // An entry is skipped when its index lies outside 0 to kMemoPointCount-1 or its field is not
    // in the list, and that memo slot keeps its previous state.
    if (index < 0 || index >= kMemoPointCount || field == nullptr) return;
    TMapPoint centre = field->MData().CenterPoint();
    TMemoPoint& memo = chara.MemoPoints[index];
    memo.Available = true;
    memo.Field = field;
    // A missing coordinate defaults to the corresponding coordinate of the field's centre.
    memo.Point = {ReadCoordinate(item, "X", centre.X), ReadCoordinate(item, "Y", centre.Y)};
  });
}

TAuthType ToAuthType(const std::string& text) {
  // Matching is exact and case-sensitive. Anything else, including "none" or an empty text, gives
  // atNone.
  if (text == "navi") return TAuthType::atNavi;
  if (text == "gm") return TAuthType::atGM;
  return TAuthType::atNone;
}

const char* AuthTypeText(TAuthType type) {
  switch (type) {
    case TAuthType::atNavi: return "navi";
    case TAuthType::atGM: return "gm";
    default: return "none";
  }
}

template <class T>
void ReadInto(pugi::xml_node node, const char* name, T& target) {
  // The target's current value is the fallback, so an absent element leaves the target unchanged.
  target = ReadInt<T>(node, name, target);
}

void ReadCharacter(pugi::xml_node node, TChara& chara, const TSkillLookup& skills, int32_t charaID) {
  // Without a character the account keeps only its ID and password, which ReadAccount has already
  // set.
  if (!ReadBool(node, "HasChara", false)) return;
  TMakeCharaRec rec;
  // Each Required and RequiredInt call throws TDocumentError on a missing or out-of-range value;
  // for example, BirthMonth 300 does not fit uint8_t. ReadAccount then keeps the account with
  // whatever was read before the throw.
  rec.Name = Required(node, "Name");
  rec.TelNumber4 = RequiredInt<int32_t>(node, "TelNumber");
  rec.Sex = RequiredInt<int32_t>(node, "Sex");
  rec.School = RequiredInt<int32_t>(node, "School");
  rec.Face = RequiredInt<int32_t>(node, "Face");
  rec.Hair = RequiredInt<int32_t>(node, "Hair");
  rec.Skin = RequiredInt<int32_t>(node, "Skin");
  rec.BirthMonth = RequiredInt<uint8_t>(node, "BirthMonth");
  rec.BirthDay = RequiredInt<uint8_t>(node, "BirthDay");
  rec.BloodType = RequiredInt<uint8_t>(node, "BloodType");
  chara.LoadChara(rec, charaID);

  chara.SetAuthType(ToAuthType(ReadText(node, "AuthType")));
  PlaceCharacter(node, chara);
  ReadInto(node, "SaveFieldID", chara.SaveFieldId);
  chara.SavePoint = {ReadCoordinate(node, "SaveX", kStartPoint.X),
                     ReadCoordinate(node, "SaveY", kStartPoint.Y)};
  ReadMemo(node, chara);
  // Item lists come before Equips and QuickSlots, which refer to positions in them.
  ReadBeItems(node, chara.BeItemList);
  ReadStarBeItems(node, chara.StarBeItemList);
  ReadEquips(node, chara);
  ReadCountedItems(node, "CoItems", chara.CoItemList);
  ReadCountedItems(node, "EnItems", chara.EnItemList);
  for (int i = 0; i < kLockerCount; ++i) {
    pugi::xml_node locker = node.child(("Locker" + std::to_string(i)).c_str());
    if (!locker) continue;
    ReadBeItems(locker, chara.Lockers[i].BeItemList);
    ReadCountedItems(locker, "CoItems", chara.Lockers[i].CoItemList);
    ReadCountedItems(locker, "EnItems", chara.Lockers[i].EnItemList);
  }
  ReadQuickSlots(node, chara);
  // Level and TitleID are set through their setters, with the present value as the fallback.
  chara.SetLevel(ReadInt<int32_t>(node, "Level", chara.Level()));
  ReadInto(node, "Exp", chara.Exp);
  // Dex values use indexes 1 to 4 only. Index 0 of each array is neither read nor written.
  for (int i = 1; i <= 4; ++i) {
    std::string level = "DexLevel" + std::to_string(i);
    std::string exp = "DexExp" + std::to_string(i);
    ReadInto(node, level.c_str(), chara.DexLevel[i]);
    ReadInto(node, exp.c_str(), chara.DexExp[i]);
  }
  ReadInto(node, "Grade", chara.Grade);
  chara.SetTitleID(ReadInt<int32_t>(node, "TitleID", chara.TitleID()));
  ReadInto(node, "SkillPoint", chara.SkillPoint);
  ReadInto(node, "Taff", chara.Taff);
  ReadInto(node, "ShopPoint", chara.ShopPoint);
  ForEachItem(node, "Skills", [&](pugi::xml_node item) {
    // A skill ID that the lookup does not resolve is dropped, and so is every skill when no lookup
    // is set.
    const TSkillDesc2Data* skill = skills ? skills(ReadInt<int32_t>(item, "ID", -1)) : nullptr;
    if (skill != nullptr) chara.SkillList.push_back(skill);
  });
  ForEachItem(node, "SkillHotKey", [&](pugi::xml_node item) {
    int32_t weapon = ReadInt<int32_t>(item, "Weapon", -1);
    int32_t index = ReadInt<int32_t>(item, "Index", -1);
    // Weapon is counted from 1 in the document and from 0 in SkillHotKey: Weapon 1, Index 2 sets
    // SkillHotKey[0][2]. Entries outside the pages or keys are skipped.
    if (weapon < 1 || weapon > kHotKeyPages || index < 0 || index >= kHotKeysPerPage) return;
    chara.SkillHotKey[weapon - 1][index] = ReadInt<int32_t>(item, "ID", -1);
  });
  chara.SetTagType(ReadInt<int32_t>(node, "TagType", chara.TagType()));
  chara.ShowPicket = ReadBool(node, "ShowPicket", false);
  chara.Contents = ReadText(node, "Contents");
  chara.Denied = ReadBool(node, "Denied", false);
  chara.SetNick(ReadText(node, "Nick"));
  ForEachItem(node, "Variables", [&](pugi::xml_node item) {
    std::string key = ReadText(item, "Key");
    // An entry with an empty or missing Key is skipped.
    if (!key.empty()) chara.Variables.Add(key, ReadText(item, "Value"));
  });
}

}  // namespace

// Elements are appended to node in a fixed order. Without a character only AccountID, Password and
// HasChara are written, which is also where ReadCharacter stops.
void WriteAccount(pugi::xml_node node, const TAccountRecord& r) {
  Put(node, "AccountID", r.AccountID);
  Put(node, "Password", r.Password);
  PutBool(node, "HasChara", r.HasChara);
  if (!r.HasChara) return;
  Put(node, "Name", r.Name);
  Put(node, "TelNumber", r.TelNumber);
  Put(node, "Sex", r.Sex);
  Put(node, "School", r.School);
  Put(node, "Face", r.Face);
  Put(node, "Hair", r.Hair);
  Put(node, "Skin", r.Skin);
  Put(node, "BirthMonth", r.BirthMonth);
  Put(node, "BirthDay", r.BirthDay);
  Put(node, "BloodType", r.BloodType);
  Put(node, "AuthType", std::string(AuthTypeText(r.AuthType)));
  // An account with no field is written at the start field with both coordinates set to 65535, so
  // reading it back goes through PlaceCharacter's CanMove check on that field.
  Put(node, "FieldID", r.HasField ? r.FieldID : kStartFieldID);
  Put(node, "X", r.HasField ? r.Point.X : kNoPosition);
  Put(node, "Y", r.HasField ? r.Point.Y : kNoPosition);
  Put(node, "SaveFieldID", r.SaveFieldId);
  Put(node, "SaveX", r.SavePoint.X);
  Put(node, "SaveY", r.SavePoint.Y);

  pugi::xml_node memo = node.append_child("Memo");
  for (const TAccountRecord::TMemo& point : r.Memo) {
    pugi::xml_node item = memo.append_child("Item");
    Attr(item, "Index", point.Index);
    Attr(item, "Field", point.FieldID);
    Attr(item, "X", point.X);
    Attr(item, "Y", point.Y);
  }

  pugi::xml_node equips = node.append_child("Equips");
  for (const TAccountRecord::TEquip& equip : r.Equips) {
    pugi::xml_node entry = equips.append_child("Item");
    AttrBool(entry, "Star", equip.Star);
    Attr(entry, "Index", equip.Index);
  }

  PutBeItems(node, r.BeItems);
  PutCountedItems(node, "CoItems", r.CoItems);
  PutCountedItems(node, "EnItems", r.EnItems);
  PutStarBeItems(node, r.StarBeItems);
  // Each locker is written as its own element, Locker0, Locker1 and so on, even when empty.
  // ReadCharacter skips any locker element that is absent.
  for (int i = 0; i < kLockerCount; ++i) {
    const TAccountRecord::TLocker& stored = r.Lockers[size_t(i)];
    pugi::xml_node locker = node.append_child(("Locker" + std::to_string(i)).c_str());
    PutBeItems(locker, stored.BeItems);
    PutCountedItems(locker, "CoItems", stored.CoItems);
    PutCountedItems(locker, "EnItems", stored.EnItems);
  }

  pugi::xml_node quick = node.append_child("QuickSlots");
  // Every quick slot is written as an Item in slot order, so the reader fills them back by
  // position. An Index of -1 for an unresolved item makes the reader reset that slot.
  for (const TAccountRecord::TQuickSlot& slot : r.QuickSlots) {
    pugi::xml_node item = quick.append_child("Item");
    Attr(item, "Kind", slot.Kind);
    // Other kinds write only Kind, and the reader leaves the rest of the slot as it was.
    if (slot.Kind == 2 || slot.Kind == 105) Attr(item, "Index", slot.Value);
    else if (slot.Kind == 3) Attr(item, "Type", slot.Value);
  }

  Put(node, "Level", r.Level);
  Put(node, "Exp", r.Exp);
  for (int i = 1; i <= 4; ++i) {
    Put(node, ("DexLevel" + std::to_string(i)).c_str(), r.DexLevel[size_t(i)]);
    Put(node, ("DexExp" + std::to_string(i)).c_str(), r.DexExp[size_t(i)]);
  }
  Put(node, "Grade", r.Grade);
  Put(node, "TitleID", r.TitleID);
  Put(node, "SkillPoint", r.SkillPoint);
  Put(node, "Taff", r.Taff);
  Put(node, "ShopPoint", r.ShopPoint);
  pugi::xml_node skills = node.append_child("Skills");
  for (int32_t type : r.Skills) Attr(skills.append_child("Item"), "ID", type);
  pugi::xml_node hotKeys = node.append_child("SkillHotKey");
  for (int weapon = 1; weapon <= kHotKeyPages; ++weapon) {
    for (int index = 0; index < kHotKeysPerPage; ++index) {
      int32_t id = r.SkillHotKey[size_t(weapon - 1)][size_t(index)];
      // Keys holding zero or a negative ID are not written, so they are absent from the document
      // and keep the reader's initial value.
      if (id <= 0) continue;
      pugi::xml_node item = hotKeys.append_child("Item");
      Attr(item, "Weapon", weapon);
      Attr(item, "Index", index);
      Attr(item, "ID", id);
    }
  }
  Put(node, "TagType", r.TagType);
  PutBool(node, "ShowPicket", r.ShowPicket);
  Put(node, "Contents", r.Contents);
  PutBool(node, "Denied", r.Denied);
  Put(node, "Nick", r.Nick);
  pugi::xml_node variables = node.append_child("Variables");
  for (const auto& [name, value] : r.Variables) {
    pugi::xml_node item = variables.append_child("Item");
    // Key and Value are written as attributes, so an empty Value still reads back as an empty
    // text.
    item.append_attribute("Key").set_value(name.c_str());
    item.append_attribute("Value").set_value(value.c_str());
  }
}

// It takes a full snapshot first, so the same rule as SnapshotAccount applies: it is called under
// the global lock.
void WriteAccount(pugi::xml_node node, const TChara& chara) { WriteAccount(node, SnapshotAccount(chara)); }

std::u16string DocumentText(const pugi::xml_document& document) {
  std::ostringstream text;
  // The document is saved as compact UTF-8 and then converted to UTF-16. format_no_declaration
  // only stops pugixml adding a default declaration; a declaration node already in the document is
  // still written.
  document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return Utf8ToUtf16(text.str());
}

std::u16string AccountDocument(const TAccountRecord& record) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-16");
  WriteAccount(document.append_child("Account"), record);
  return DocumentText(document);
}

std::u16string AccountDocument(const TChara& chara) { return AccountDocument(SnapshotAccount(chara)); }

TAccountRow AccountRow(const TAccountRecord& record, bool isNew) {
  // The character name and ID are filled in only for an account that has a character; otherwise
  // they keep TAccountRow's defaults.
  TAccountRow row{record.AccountID, AccountDocument(record), isNew};
  if (record.HasChara) {
    row.CharaName = record.Name;
    row.CharaID = record.CharaID;
  }
  return row;
}

void ParseAccountDocument(pugi::xml_document& document, std::u16string_view text) {
  std::string utf8 = Utf16ToUtf8(text);
  pugi::xml_parse_result result =
      document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) throw TDocumentError(result.description());
}

std::string StoredPassword(std::u16string_view text) {
  pugi::xml_document document;
  try {
    ParseAccountDocument(document, text);
    // Any reading failure, including a missing Password, returns an empty string.
    return Required(document.document_element(), "Password");
  } catch (const TDocumentError&) {
    return {};
  }
}

std::optional<TStoredCharaCard> StoredCharaCard(std::u16string_view text) {
  pugi::xml_document document;
  try {
    ParseAccountDocument(document, text);
    pugi::xml_node account = document.document_element();
    // An unparsable document, an account without a character, or a missing Name or TelNumber all
    // give nullopt.
    if (!ReadBool(account, "HasChara", false)) return std::nullopt;
    return TStoredCharaCard{Required(account, "Name"), RequiredInt<int32_t>(account, "TelNumber")};
  } catch (const TDocumentError&) {
    return std::nullopt;
  }
}

void ReplaceStoredPassword(pugi::xml_node node, const std::string& hash) {
  // This uses the same precedence as FindValue: an existing attribute is overwritten, otherwise
  // the first Password child is used, created when absent, so the hash is placed where the reader
  // looks.
  if (pugi::xml_attribute attribute = node.attribute("Password")) {
    attribute.set_value(hash.c_str());
    return;
  }
  pugi::xml_node child = node.child("Password");
  if (!child) child = node.append_child("Password");
  child.text().set(hash.c_str());
}

TReadAccountResult ReadAccount(pugi::xml_node node, TCharaDB& charas, const TSkillLookup& skills, int32_t charaID) {
  TReadAccountResult result;
  std::string accountID;
  std::string password;
  try {
    // If either value is missing, Chara stays null and nothing is added to the list. When
    // AccountID itself is missing, the log line shows an empty ID.
    accountID = Required(node, "AccountID");
    password = Required(node, "Password");
  } catch (const std::exception& e) {
    LogErrorFormat("アカウントデータ(%s)の読み込みでエラーが発生", accountID);
    LogError(e.what());
    return result;
  }
  // A password that is not yet a hash is hashed on reading and the account is marked modified, so
  // the next save pass stores the hash in place of the clear text.
  if (!IsPasswordHash(password)) {
    password = HashPassword(password);
    result.PasswordHashed = true;
  }
  TChara& chara = charas.Add(accountID, password);
  if (result.PasswordHashed) chara.SetModified(true);
  result.Chara = &chara;
  // Any std::exception thrown while reading the character, not only TDocumentError, leaves
  // Complete false. The account stays in the list and holds what was read before the throw.
  try {
    ReadCharacter(node, chara, skills, charaID);
    result.Complete = true;
  } catch (const std::exception& e) {
    LogErrorFormat("キャラデータ(%s)の読み込みでエラーが発生", accountID);
    LogError(e.what());
  }
  return result;
}
