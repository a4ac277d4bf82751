/*
 * Builds the bodies of the world and field notices declared in field_packets.h. Each constructor
 * gets its message ID from the TKelPacket base and then appends fields in a fixed wire order, so
 * moving a write changes the layout the peer reads. The field-loading and warp messages share the
 * hunt-information tail through WriteHuntInfo. Several bodies add 0xCC padding bytes or zero
 * Int32s at fixed places so that the later fields keep their offsets.
 */
#include "protocol/messages/field_packets.h"

#include "protocol/message_ids.h"
#include "protocol/result_codes.h"

namespace {
// The rest of a field-loading or warp message: hunting flag and hunt field ID (or padding).
void WriteHuntInfo(TKelPacket& packet, const TFieldPlace& place) {
  packet.WriteLongBool(place.Hunting);
  // The tail has the same length either way: the hunt field ID, or four bytes of padding.
  if (place.Hunting)
    packet.WriteInt32(place.HuntFieldID);
  else
    packet.FillBuffer(0xCC, 4);
}
}  // namespace

TMsgGameOtherCharInfoNtf::TMsgGameOtherCharInfoNtf(const TOtherCharInfo& chara, bool moveFinished)
    : TKelPacket(idTMsgGameOtherCharInfoNtf) {
  // The character ID goes ahead of the display record.
  WriteInt32(chara.Disp.ID);
  WriteCharDispInfo(*this, chara.Disp);
  WriteWord(chara.Point.X);
  WriteWord(chara.Point.Y);
  // A finished move replaces the stored state with 2. For example, State 5 with moveFinished true
  // is sent as 2.
  WriteInt32(moveFinished ? 2 : chara.State);
  WritePoint(chara.Dir);
  // These zero Int32s fill fixed slots. Removing one would shift TitleID and every later field.
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(chara.TitleID);
  WriteInt32(chara.WeaponItemType);
  WriteInt32(0);
  WriteCharByulItemEffectInfo(*this, chara.Effect);
}

TMsgGameOtherCharDisappearNtf::TMsgGameOtherCharDisappearNtf(int32_t charaID, bool outOfRange)
    : TKelPacket(idTMsgGameOtherCharDisappearNtf) {
  WriteInt32(charaID);
  WriteInt32(outOfRange ? 3 : 1);
}

TMsgGameAtkMovChangeNtf::TMsgGameAtkMovChangeNtf(int32_t charaID, float atkSpeed, float moveSpeed)
    : TKelPacket(idTMsgGameAtkMovChangeNtf) {
  WriteInt32(charaID);
  WriteSingle(atkSpeed);
  WriteSingle(moveSpeed);
}

TMsgGameSetStateNtf::TMsgGameSetStateNtf(const TCharStatusInfo& s) : TKelPacket(idTMsgGameSetStateNtf) {
  // The grade byte and one padding byte come first. Each status value after them is cut to 16
  // bits, so MaxHP 70000 is sent as 4464.
  WriteByte(uint8_t(s.Grade));
  FillBuffer(0xCC, 1);
  WriteWord(uint16_t(s.Level));
  WriteWord(uint16_t(s.MaxHP));
  WriteWord(uint16_t(s.Pow));
  WriteWord(uint16_t(s.Speed));
  WriteWord(uint16_t(s.Skill));
  WriteWord(uint16_t(s.Luck));
  // So far the body has 1+1+12+2 = 16 bytes. The eight Int32s that follow bring it to the 48 bytes
  // of this message.
  FillBuffer(0xCC, 2);
  WriteInt32(s.Atk);
  WriteInt32(s.Def);
  WriteInt32(s.Hit);
  WriteInt32(s.Evasion);
  WriteInt32(s.AtkSpeed);
  WriteInt32(s.MovSpeed);
  WriteInt32(s.CoolTime);
  WriteInt32(s.Critical);
}

TMsgGameFieldLoadingStartNtf::TMsgGameFieldLoadingStartNtf(TFieldLoadKind kind, const TFieldPlace& place)
    : TKelPacket(idTMsgGameFieldLoadingStartNtf) {
  // Kind none writes nothing at all. HasBody then reports false, so the caller can skip sending
  // the message.
  if (kind == TFieldLoadKind::flkNone) return;
  WriteInt32(int32_t(kind));
  WriteInt32(place.FieldID);
  WriteMapPoint(place.Point);
  // Only a plain field carries hunt information. Episode and room kinds write false and four
  // padding bytes, the same length as WriteHuntInfo's tail.
  if (kind == TFieldLoadKind::flkField) {
    WriteHuntInfo(*this, place);
  } else {
    WriteLongBool(false);
    FillBuffer(0xCC, 4);
  }
}

TMsgGameWarpAns::TMsgGameWarpAns(const TFieldPlace& place) : TKelPacket(idTMsgGameWarpAns) {
  // The warp answer always reports success. Failures are not expressed by this message.
  WriteRC(kRcSuccess);
  WriteInt32(place.FieldID);
  WriteMapPoint(place.Point);
  WriteHuntInfo(*this, place);
}

TMsgGameWeaponFrameInfoReq::TMsgGameWeaponFrameInfoReq(const TEquipItemInfo& weapon)
    : TKelPacket(idTMsgGameWeaponFrameInfoReq) {
  // The item type is ORed with one of two high-byte values chosen by IsStar, and the 64-bit item
  // ID follows.
  WriteInt32(weapon.ItemType | (weapon.IsStar ? 0x69000000 : 0x02000000));
  WriteInt64(weapon.ID);
}

TMsgGameRevivalCharStartPointAns::TMsgGameRevivalCharStartPointAns(int32_t charaID, int32_t fieldID,
                                                                   TMapPoint point, int32_t hp)
    : TKelPacket(idTMsgGameRevivalCharStartPointAns) {
  WriteRC(kRcSuccess);
  WriteInt32(charaID);
  WriteInt32(fieldID);
  WriteWord(point.X);
  WriteWord(point.Y);
  WriteInt32(hp);
}
