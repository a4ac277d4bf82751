#include "services/game/packets/chara_records.h"

#include "data/skill_data.h"
#include "world/chara.h"
#include "world/experience_table.h"
#include "world/field.h"

namespace {
constexpr int kDispInfoSize = 356;
constexpr int kEquipPositions = 9;  // the client shows positions 1..9
constexpr int kNameBytes = 26;
constexpr int kBriefNameBytes = 66;
constexpr int kWeaponTypes = 4;
// Quick slot kinds whose data is an item ID or a consumable type.
constexpr int32_t kQuickSlotEquipment = 2;
constexpr int32_t kQuickSlotConsumable = 3;
constexpr int32_t kQuickSlotStar = 105;
}  // namespace

void WriteBeItemID(TKelPacket& packet, const TEquippableItem* item) {
  packet.WriteInt64(item ? item->ID : 0);
}

void WriteReinforceSlot(TKelPacket& packet, const TReinforceSlot& slot) {
  for (int i = 0; i < TReinforceSlot::kSlotCount; ++i) packet.WriteInt32(slot.Get(i));
}

void WriteWeaponType(TKelPacket& packet, const TEquippableItem* item) {
  packet.WriteWord(uint16_t(item ? item->GetWeaponType() : 0));
}

void WriteCharByulItemEffectInfo(TKelPacket& packet, const TChara& chara) {
  packet.WriteLongBool(true);
  packet.WriteInt32(chara.TagType());
  packet.WriteLongBool(chara.ShowPicket);
  packet.WriteWStr(chara.Contents, 74);
  packet.FillBuffer(0xCC, 2);
}

void WriteCharDispInfo(TKelPacket& packet, const TChara& chara) {
  if (!chara.HasChara()) {
    packet.FillBuffer(0, kDispInfoSize);
    return;
  }
  packet.WriteInt32(chara.ID);
  packet.WriteInt32(chara.Grade);
  packet.WriteWStr(chara.Name, kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(chara.School);
  packet.FillBuffer(0xCC, 4);
  packet.WriteInt32(chara.TelNumber);
  packet.WriteInt64(chara.Taff);
  packet.WriteInt32(chara.Sex);
  packet.WriteInt32(chara.Face);
  packet.WriteInt32(chara.Hair);
  packet.WriteInt32(chara.Skin);
  packet.WriteWStr(chara.Nick(), kNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(chara.Level());
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    packet.WriteInt32(item ? item->GetItemType() : 0);
  }
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    packet.WriteLongBool(item && item->IsStar());
  }
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    if (item)
      WriteReinforceSlot(packet, item->ReinforceSlot);
    else
      packet.FillBuffer(0, 20);
  }
}

void WritePCInfo(TKelPacket& packet, const TChara& chara) {
  packet.WriteInt32(chara.ID);
  packet.WriteWStr(chara.Name, kNameBytes);
  packet.WriteByte(uint8_t(chara.Sex));
  packet.WriteByte(uint8_t(chara.Grade));
  WriteWeaponType(packet, chara.Weapon);
  packet.WriteWord(0);
  packet.WriteInt32(chara.TelNumber);
  packet.WriteInt32(0);
}

void WriteCharBriefInfo(TKelPacket& packet, const TChara& chara) {
  packet.WriteInt32(chara.ID);
  packet.WriteWStr(chara.Name, kBriefNameBytes);
  packet.FillBuffer(0xCC, 2);
  packet.WriteInt32(chara.TelNumber);
}

void WriteCharPlayInfo(TKelPacket& packet, const TChara& chara) {
  packet.WriteInt32(chara.ID);
  packet.WriteWStr(chara.Name, kNameBytes);
  packet.WriteInt32(chara.TelNumber);
  packet.WriteByte(uint8_t(chara.Sex));
  packet.WriteWord(uint16_t(chara.School));
  packet.WriteInt64(chara.ID);
  packet.WriteInt32(0);
  packet.WriteInt32(chara.Face);
  packet.WriteInt32(chara.Hair);
  packet.WriteInt32(chara.Skin);
  packet.WriteInt32(chara.Level());
  packet.WriteByte(uint8_t(chara.Grade));
  packet.WriteInt32(0);
  packet.WriteInt32(0);
  packet.WriteInt64(chara.Taff);
  packet.WriteInt64(0);
  packet.WriteInt32(chara.ShopPoint);
  for (int32_t v : {chara.BaseHP(), chara.CurrentHP(), chara.BaseAtk(), chara.BaseDef(), chara.BaseHit()})
    packet.WriteInt32(v);
  packet.WriteInt32(chara.Field ? chara.Field->ID() : 0);
  packet.WriteMapPoint(chara.Point());
  for (const TQuickSlotItem& slot : chara.QuickSlots) packet.WriteInt32(slot.Kind);
  for (const TQuickSlotItem& slot : chara.QuickSlots) {
    if (slot.Kind == kQuickSlotEquipment || slot.Kind == kQuickSlotStar) {
      packet.WriteInt64(slot.BeItemID);
    } else if (slot.Kind == kQuickSlotConsumable) {
      packet.WriteInt32(slot.CoItemType);
      packet.WriteInt32(slot.Dummy);
    } else {
      packet.FillBuffer(0, 8);
    }
  }
  for (int32_t v : {chara.Pow(), chara.Speed(), chara.Skill(), chara.Luck(), chara.MaxHP()}) packet.WriteInt32(v);
  packet.WriteInt32(chara.GaugeMax);
  packet.WriteInt32(chara.GaugeCurrent);
  packet.WriteByte(chara.ChargePoint);
  for (int32_t v : {chara.Atk(), chara.Def(), chara.Hit(), chara.Evasion(), chara.Critical(), chara.AtkSpeed(),
                    chara.MovSpeed(), chara.CoolTime()})
    packet.WriteInt32(v);
  packet.WriteInt32(chara.Exp);
  packet.WriteInt32(chara.MaxExp());
  packet.FillBuffer(0, 5 * 4);
  for (int block = 0; block < 2; ++block) {
    packet.WriteInt32(-2);
    packet.WriteInt32(0x01FFFFFF);
    packet.FillBuffer(0, 6 * 4);
  }
  packet.WriteInt32(chara.TitleID());
  packet.WriteInt32(0);
  packet.WriteSingle(180.0f);
  packet.WriteSingle(1.0f);
  packet.WriteInt32(0x68000000);
  packet.WriteWStr(chara.Nick(), kNameBytes);
  for (int pos = 1; pos <= kEquipPositions; ++pos) WriteBeItemID(packet, chara.Equips.GetItem(pos));
  for (int pos = 1; pos <= kEquipPositions; ++pos) {
    const TEquippableItem* item = chara.Equips.GetItem(pos);
    packet.WriteLongBool(item && item->IsStar());
  }
  for (int w = 1; w <= kWeaponTypes; ++w) {
    packet.WriteInt32(chara.DexLevel[w]);
    packet.WriteInt32(chara.DexExp[w]);
    // The client shows the first entries of the proficiency table, one per weapon type.
    packet.WriteInt32(DexExpTable(w));
  }
  packet.WriteInt32(chara.SkillPoint);
  packet.WriteWord(uint16_t(chara.SkillList.size()));
  for (const TSkillDesc2Data* skill : chara.SkillList) packet.WriteInt32(skill->ItemType);
  for (const auto& page : chara.SkillHotKey)
    for (int32_t key : page) packet.WriteInt32(key);
}
