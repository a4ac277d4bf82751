/*
 * Writes one account line into a packet: the ID, the masked flag, then each part whose bit is set,
 * in bit order.
 */
#include "protocol/messages/account_records.h"

namespace {
constexpr int kAccountIDBytes = 50;
constexpr int kPasswordBytes = 34;
constexpr int kNameBytes = 26;
}  // namespace

void WriteAccountInfo(TKelPacket& packet, int32_t flag, const TAccountInfoRecord& account) {
  // Masking keeps the written flag equal to the parts that follow; with a flag of 0x41, 0x01 is
  // written and only the password part follows.
  flag &= aipAll;
  packet.WriteWStr(account.AccountID, kAccountIDBytes);
  packet.WriteInt32(flag);
  // The field keeps its 34-byte width, so later parts stay aligned, but no password is written.
  if (flag & aipPassword) packet.FillBuffer(0, kPasswordBytes);
  if (flag & aipCharaName) packet.WriteWStr(account.HasChara ? account.CharaName : std::string(), kNameBytes);
  if (flag & aipDenied) packet.WriteByteBool(account.Denied);
  if (flag & aipAuthType) packet.WriteByte(account.AuthType);
  if (flag & aipCommLogin) packet.WriteByteBool(account.CommLogin);
  if (flag & aipLocation) {
    packet.WriteInt32(account.FieldID);
    packet.WriteMapPoint(account.Point);
  }
}
