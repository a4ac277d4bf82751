/*
 * Writes the notices a field's viewers and the loading client receive: a character's appearance,
 * status values, the field to load and warp answers. WriteHuntInfo gives the loading and warp
 * answers the same eight-byte tail, and FieldIDOf gives 0 when the character has no field.
 */
#include "services/game/packets/field_packets.h"

#include "services/game/packets/chara_records.h"
#include "world/chara.h"
#include "world/field.h"

namespace {
// The rest of a field-loading or warp message: hunting flag and hunt field ID (or padding).
void WriteHuntInfo(TKelPacket& packet, const TField* field) {
  // A null field counts as not hunting, so the tail is false plus four 0xCC bytes.
  bool hunting = field && field->IsHuntField();
  packet.WriteLongBool(hunting);
  if (hunting)
    packet.WriteInt32(field->HuntFieldID());
  else
    packet.FillBuffer(0xCC, 4);
}

int32_t FieldIDOf(const TField* field) { return field ? field->ID() : 0; }
}  // namespace

TMsgGameOtherCharInfoNtf::TMsgGameOtherCharInfoNtf(const TChara& chara, bool moveFinished)
    : TKelPacket(31048) {
  WriteInt32(chara.ID);
  WriteCharDispInfo(*this, chara);
  WriteWord(chara.Point().X);
  WriteWord(chara.Point().Y);
  // A finished move reports state 2 instead of the character's own state.
  WriteInt32(moveFinished ? 2 : chara.State());
  WritePoint(chara.Dir());
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(chara.TitleID());
  WriteInt32(chara.Weapon ? chara.Weapon->GetItemType() : 0);
  WriteInt32(0);
  WriteCharByulItemEffectInfo(*this, chara);
}

TMsgGameOtherCharDisappearNtf::TMsgGameOtherCharDisappearNtf(const TChara& chara, bool outOfRange)
    : TKelPacket(31049) {
  WriteInt32(chara.ID);
  WriteInt32(outOfRange ? 3 : 1);
}

TMsgGameAtkMovChangeNtf::TMsgGameAtkMovChangeNtf(const TChara& chara) : TKelPacket(31135) {
  WriteInt32(chara.ID);
  WriteSingle(chara.AtkSpeedF());
  WriteSingle(chara.MoveSpeedF());
}

TMsgGameSetStateNtf::TMsgGameSetStateNtf(const TChara& chara) : TKelPacket(21007) {
  // Byte grade, one pad byte, six Words of level and base values, two pad bytes, then eight
  // Int32s: 1+1+12+2+32 = 48 bytes.
  WriteByte(uint8_t(chara.Grade));
  FillBuffer(0xCC, 1);
  WriteWord(uint16_t(chara.Level()));
  WriteWord(uint16_t(chara.MaxHP()));
  WriteWord(uint16_t(chara.Pow()));
  WriteWord(uint16_t(chara.Speed()));
  WriteWord(uint16_t(chara.Skill()));
  WriteWord(uint16_t(chara.Luck()));
  FillBuffer(0xCC, 2);
  WriteInt32(chara.Atk());
  WriteInt32(chara.Def());
  WriteInt32(chara.Hit());
  WriteInt32(chara.Evasion());
  WriteInt32(chara.AtkSpeed());
  WriteInt32(chara.MovSpeed());
  WriteInt32(chara.CoolTime());
  WriteInt32(chara.Critical());
}

TMsgGameFieldLoadingStartNtf::TMsgGameFieldLoadingStartNtf(const TChara& chara)
    : TKelPacket(31066) {
  // Each handled state writes kind 1, 3 or 2, a field ID, the point and the hunt tail; any other
  // state writes nothing, which HasBody reports.
  switch (chara.FieldState()) {
    case TFieldState::fsNormal:
      WriteInt32(1);
      WriteInt32(FieldIDOf(chara.Field));
      WriteMapPoint(chara.Point());
      WriteHuntInfo(*this, chara.Field);
      break;
    case TFieldState::fsRoom:
      WriteInt32(3);
      WriteInt32(chara.RoomFieldID());
      WriteMapPoint(chara.Point());
      // Room and episode fields always send the non-hunting tail.
      WriteLongBool(false);
      FillBuffer(0xCC, 4);
      break;
    case TFieldState::fsEpisode:
      WriteInt32(2);
      WriteInt32(FieldIDOf(chara.Field));
      WriteMapPoint(chara.Point());
      WriteLongBool(false);
      FillBuffer(0xCC, 4);
      break;
    default:
      break;
  }
}

TMsgGameWarpAns::TMsgGameWarpAns(const TChara& chara) : TKelPacket(31078) {
  WriteRC(1);
  WriteInt32(FieldIDOf(chara.Field));
  WriteMapPoint(chara.Point());
  WriteHuntInfo(*this, chara.Field);
}

TMsgGameWeaponFrameInfoReq::TMsgGameWeaponFrameInfoReq(const TEquippableItem& item)
    : TKelPacket(21107) {
  // The top byte sets star items apart from others; e.g. type 0x123 becomes 0x02000123 for a plain
  // item. The type must fit below the top byte.
  WriteInt32(item.GetItemType() | (item.IsStar() ? 0x69000000 : 0x02000000));
  WriteInt64(item.ID);
}

TMsgGameRevivalCharStartPointAns::TMsgGameRevivalCharStartPointAns(const TChara& chara)
    : TKelPacket(31052) {
  WriteRC(1);
  WriteInt32(chara.ID);
  WriteInt32(FieldIDOf(chara.Field));
  WriteWord(chara.Point().X);
  WriteWord(chara.Point().Y);
  WriteInt32(chara.CurrentHP());
}
