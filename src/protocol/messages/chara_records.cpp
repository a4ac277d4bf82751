/*
 * Lays out the shared character records as fixed byte blocks on a TKelPacket and reads back the
 * display card. Names go into fixed-width wide-string fields of 26 or 66 bytes, in most blocks
 * followed by two 0xCC filler bytes. Per-equipment values go out as parallel arrays over the nine
 * shown positions, one field kind after another. WriteCharDispInfo and ReadCharDispInfo walk the
 * same 356-byte order, and the reader checks the consumed length against it. WriteCharPlayInfo
 * composes status, quick slots, equipment, proficiency and skills into one variable-length block.
 */
#include "protocol/messages/chara_records.h"

#include "protocol/packet_reader.h"

namespace {
// 356 bytes = 104 of header fields, 36 of item types, 36 of star flags and 180 of stones (9 items
// × 5 stones × 4 bytes).
constexpr int kDispInfoSize = 356;
constexpr int kNameBytes = 26;
constexpr int kBriefNameBytes = 66;
constexpr int kPicketBytes = 74;
// Quick slot kinds whose data is an item ID or a consumable type.
constexpr int32_t kQuickSlotEquipment = 2;
constexpr int32_t kQuickSlotConsumable = 3;
constexpr int32_t kQuickSlotStar = 105;
}  // namespace

void WriteReinforceSlot(TKelPacket& packet, const TStoneTypes& stones) {
  for (int32_t stone : stones) packet.WriteInt32(stone);
}

void WriteCharByulItemEffectInfo(TKelPacket& packet, const TCharByulItemEffectInfo& info) {
  // The leading long bool is written as true in every case; with four-byte long bools the block
  // comes to 88 bytes.
  packet.WriteLongBool(true);
  packet.WriteInt32(info.TagType);
  packet.WriteLongBool(info.ShowPicket);
  packet.WriteWStr(info.Contents, kPicketBytes);
  packet.FillBuffer(0xCC, 2);
}

void WriteCharDispInfo(TKelPacket& packet, const TCharDispInfo& c) {
  // A record without a character becomes 356 zero bytes, so a reader sees ID 0 and level 0.
  if (!c.HasChara) {
    packet.FillBuffer(0, kDispInfoSize);
    return;
  }
  packet.WriteInt32(c.ID);
  packet.WriteInt32(c.Grade);
  packet.WriteWStr(c.Name, kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(c.School);
  packet.FillBuffer(0xCC, 4);
  packet.WriteInt32(c.TelNumber);
  packet.WriteInt64(c.Taff);
  packet.WriteInt32(c.Sex);
  packet.WriteInt32(c.Face);
  packet.WriteInt32(c.Hair);
  packet.WriteInt32(c.Skin);
  packet.WriteWStr(c.Nick, kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(c.Level);
  // Three passes over the same nine items: all item types, then all star flags, then all stone
  // slots; writing each item's fields together would break the layout ReadCharDispInfo expects.
  for (const TEquipItemInfo& item : c.Equips) packet.WriteInt32(item.ItemType);
  for (const TEquipItemInfo& item : c.Equips) packet.WriteLongBool(item.IsStar);
  for (const TEquipItemInfo& item : c.Equips) WriteReinforceSlot(packet, item.Stones);
}

TCharDispInfo ReadCharDispInfo(TPacketReader& r) {
  size_t start = r.Position();
  TCharDispInfo c;
  c.ID = r.ReadInt32();
  c.Grade = r.ReadInt32();
  c.Name = r.ReadWStr(kNameBytes);
  r.ReadSeek(2);
  c.School = r.ReadInt32();
  r.ReadSeek(4);
  c.TelNumber = r.ReadInt32();
  c.Taff = r.ReadInt64();
  c.Sex = r.ReadInt32();
  c.Face = r.ReadInt32();
  c.Hair = r.ReadInt32();
  c.Skin = r.ReadInt32();
  c.Nick = r.ReadWStr(kNameBytes);
  r.ReadSeek(2);
  c.Level = r.ReadInt32();
  for (TEquipItemInfo& item : c.Equips) item.ItemType = r.ReadInt32();
  for (TEquipItemInfo& item : c.Equips) item.IsStar = r.ReadLongBool();
  for (TEquipItemInfo& item : c.Equips)
    for (int32_t& stone : item.Stones) stone = r.ReadInt32();
  // Counts bytes from the card's start instead of trusting each field, so any drift between this
  // reader and WriteCharDispInfo surfaces as TReadError.
  if (r.Position() - start != size_t(kDispInfoSize)) throw TReadError();
  // Inferred from the fields because the card carries no presence flag.
  c.HasChara = c.ID != 0 || !c.Name.empty() || c.Level != 0;
  return c;
}

void WritePCInfo(TKelPacket& packet, const TPCInfo& c) {
  packet.WriteInt32(c.ID);
  packet.WriteWStr(c.Name, kNameBytes);
  // Sex and grade are narrowed to one byte and the weapon type to 16 bits; a zero word and a
  // trailing zero int32 complete the 44 bytes.
  packet.WriteByte(uint8_t(c.Sex));
  packet.WriteByte(uint8_t(c.Grade));
  packet.WriteWord(uint16_t(c.WeaponType));
  packet.WriteWord(0);
  packet.WriteInt32(c.TelNumber);
  packet.WriteInt32(0);
}

void WriteCharBriefInfo(TKelPacket& packet, const TCharBriefInfo& c) {
  packet.WriteInt32(c.ID);
  packet.WriteWStr(c.Name, kBriefNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(c.TelNumber);
}

void WriteCharPlayInfo(TKelPacket& packet, const TCharPlayInfo& c) {
  const TCharStatusInfo& s = c.Status;
  packet.WriteInt32(c.ID);
  packet.WriteWStr(c.Name, kNameBytes);
  packet.WriteInt32(c.TelNumber);
  packet.WriteByte(uint8_t(c.Sex));
  packet.WriteWord(uint16_t(c.School));
  packet.WriteInt64(c.ID);
  packet.WriteInt32(0);
  packet.WriteInt32(c.Face);
  packet.WriteInt32(c.Hair);
  packet.WriteInt32(c.Skin);
  packet.WriteInt32(s.Level);
  packet.WriteByte(uint8_t(s.Grade));
  packet.WriteInt32(0);
  packet.WriteInt32(0);
  packet.WriteInt64(c.Taff);
  packet.WriteInt64(0);
  packet.WriteInt32(c.ShopPoint);
  for (int32_t v : {c.BaseHP, c.CurrentHP, c.BaseAtk, c.BaseDef, c.BaseHit}) packet.WriteInt32(v);
  packet.WriteInt32(c.FieldID);
  packet.WriteMapPoint(c.Point);
  // Quick slots are written without a count: first every Kind, then one 8-byte data cell per slot,
  // in the same order.
  for (const TQuickSlotInfo& slot : c.QuickSlots) packet.WriteInt32(slot.Kind);
  for (const TQuickSlotInfo& slot : c.QuickSlots) {
    // Every branch writes exactly 8 bytes, so data cells stay aligned whatever the kind. Kinds 2
    // and 105 put the item ID as int64, kind 3 puts the consumable type and Dummy as two int32,
    // and any other kind is zero-filled.
    if (slot.Kind == kQuickSlotEquipment || slot.Kind == kQuickSlotStar) {
      packet.WriteInt64(slot.BeItemID);
    } else if (slot.Kind == kQuickSlotConsumable) {
      packet.WriteInt32(slot.CoItemType);
      packet.WriteInt32(slot.Dummy);
    } else {
      packet.FillBuffer(0, 8);
    }
  }
  for (int32_t v : {s.Pow, s.Speed, s.Skill, s.Luck, s.MaxHP}) packet.WriteInt32(v);
  packet.WriteInt32(c.GaugeMax);
  packet.WriteInt32(c.GaugeCurrent);
  packet.WriteByte(c.ChargePoint);
  for (int32_t v : {s.Atk, s.Def, s.Hit, s.Evasion, s.Critical, s.AtkSpeed, s.MovSpeed, s.CoolTime})
    packet.WriteInt32(v);
  packet.WriteInt32(c.Exp);
  packet.WriteInt32(c.MaxExp);
  packet.FillBuffer(0, 5 * 4);
  // Two identical fixed blocks of 32 bytes each.
  for (int block = 0; block < 2; ++block) {
    packet.WriteInt32(-2);
    packet.WriteInt32(0x01FFFFFF);
    packet.FillBuffer(0, 6 * 4);
  }
  packet.WriteInt32(c.TitleID);
  packet.WriteInt32(0);
  packet.WriteSingle(180.0f);
  packet.WriteSingle(1.0f);
  packet.WriteInt32(0x68000000);
  packet.WriteWStr(c.Nick, kNameBytes);
  for (const TEquipItemInfo& item : c.Equips) packet.WriteInt64(item.ID);
  for (const TEquipItemInfo& item : c.Equips) packet.WriteLongBool(item.IsStar);
  for (const TDexInfo& dex : c.Dex) {
    packet.WriteInt32(dex.Level);
    packet.WriteInt32(dex.Exp);
    // The client shows the first entries of the proficiency table, one per weapon type.
    packet.WriteInt32(dex.TableExp);
  }
  packet.WriteInt32(c.SkillPoint);
  // Only the skill type list carries a 16-bit count, and the hot keys after it have none. With 3
  // learned skills, this part adds 2 + 12 bytes before the hot keys.
  packet.WriteWord(uint16_t(c.SkillTypes.size()));
  for (int32_t type : c.SkillTypes) packet.WriteInt32(type);
  for (int32_t key : c.SkillHotKeys) packet.WriteInt32(key);
}
