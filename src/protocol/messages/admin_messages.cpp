#include "protocol/messages/admin_messages.h"

using namespace admin_layout;

TMsgAdminLoginReq::TMsgAdminLoginReq(const std::string& password, bool enablePushNotification)
    : TKelPacket(kLoginReq) {
  WriteWStrWithLen(password);
  WriteByteBool(enablePushNotification);
}

TMsgAdminCreateAccountReq::TMsgAdminCreateAccountReq(const std::string& accountID,
                                                     const std::string& passwordDigest)
    : TKelPacket(kCreateAccountReq) {
  WriteWStr(accountID, kAccountIDBytes);
  WriteAStr(passwordDigest, kPasswordBytes);
}

TMsgAdminDeleteAccountReq::TMsgAdminDeleteAccountReq(const std::string& accountID)
    : TKelPacket(kDeleteAccountReq) {
  WriteWStr(accountID, kAccountIDBytes);
}

TMsgAdminAccountInfoReq::TMsgAdminAccountInfoReq(const std::string& accountID, int32_t flags)
    : TKelPacket(kAccountInfoReq) {
  WriteWStr(accountID, kAccountIDBytes);
  WriteInt32(flags);
}

TAccountInfo ReadAccountInfo(TPacketReader& reader) {
  TAccountInfo info;
  info.AccountID = reader.ReadWStr(kAccountIDBytes);
  info.Flags = reader.ReadInt32();
  if (info.Flags & kPartPassword) info.Password = reader.ReadAStr(kPasswordBytes);
  if (info.Flags & kPartCharaName) info.CharName = reader.ReadWStr(kCharaNameBytes);
  if (info.Flags & kPartDenied) info.Denied = reader.ReadByteBool();
  if (info.Flags & kPartAuthType) info.AuthType = reader.ReadByte();
  if (info.Flags & kPartOnline) info.Online = reader.ReadByteBool();
  if (info.Flags & kPartLocation) {
    info.FieldID = reader.ReadInt32();
    info.Point = reader.ReadMapPoint();
  }
  return info;
}

TMsgAdminEditAccountReq::TMsgAdminEditAccountReq(const TAccountInfo& edit) : TKelPacket(kEditAccountReq) {
  WriteWStr(edit.AccountID, kAccountIDBytes);
  WriteInt32(edit.Flags);
  if (edit.Flags & kPartPassword) WriteAStr(edit.Password, kPasswordBytes);
  if (edit.Flags & kPartCharaName) WriteWStr(edit.CharName, kCharaNameBytes);
  if (edit.Flags & kPartDenied) WriteByteBool(edit.Denied);
  if (edit.Flags & kPartAuthType) WriteByte(edit.AuthType);
  if (edit.Flags & kPartOnline) WriteByteBool(edit.Online);
  if (edit.Flags & kPartLocation) {
    WriteInt32(edit.FieldID);
    WriteMapPoint(edit.Point);
  }
}

TMsgAdminDamagedMarkReq::TMsgAdminDamagedMarkReq(const std::string& accountID) : TKelPacket(kDamagedMarkReq) {
  WriteWStr(accountID, kAccountIDBytes);
}

TDamagedMark ReadDamagedMark(TPacketReader& reader) {
  TDamagedMark mark;
  mark.AccountID = reader.ReadWStr(kAccountIDBytes);
  mark.Damaged = reader.ReadByteBool();
  return mark;
}

TMsgAdminAnnounceReq::TMsgAdminAnnounceReq(const std::string& text) : TKelPacket(kAnnounceReq) {
  WriteWStrWithLen(text);
}
