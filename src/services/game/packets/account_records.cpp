/*
 * Writes an account-info record: the account id, the flag masked to known bits, then one block for
 * each set bit in a fixed order. A reader must follow the same order.
 */
#include "services/game/packets/account_records.h"

#include "world/chara.h"
#include "world/field.h"

namespace {
constexpr int kAccountIDBytes = 50;
constexpr int kPasswordBytes = 34;
constexpr int kNameBytes = 26;
}  // namespace

void WriteAccountInfo(TKelPacket& packet, int32_t flag, const TChara& chara) {
  // Bits outside aipAll are dropped, so the flag written matches the blocks that follow.
  flag &= aipAll;
  packet.WriteWStr(chara.AccountID(), kAccountIDBytes);
  packet.WriteInt32(flag);
  // The password block is filled with zero bytes rather than any password.
  if (flag & aipPassword) packet.FillBuffer(0, kPasswordBytes);
  // A character-less account writes an empty name.
  if (flag & aipCharaName) packet.WriteWStr(chara.HasChara() ? chara.Name : std::string(), kNameBytes);
  if (flag & aipDenied) packet.WriteByteBool(chara.Denied);
  if (flag & aipAuthType) packet.WriteByte(uint8_t(chara.AuthType()));
  if (flag & aipCommLogin) packet.WriteByteBool(chara.CommLogin());
  if (flag & aipLocation) {
    // Location is the field id (0 without a field) followed by the map point.
    packet.WriteInt32(chara.Field ? chara.Field->ID() : 0);
    packet.WriteMapPoint(chara.Point());
  }
  if (flag & aipDamaged) packet.WriteByteBool(chara.Damaged);
}
