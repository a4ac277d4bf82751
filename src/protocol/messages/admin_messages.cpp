/*
 * Reads the admin requests the service receives and builds the packets the console sends, plus the
 * console's readers of account lines and damaged marks. Each reader takes fields in the order its
 * writer puts them, so both sides change together. Optional trailing fields are read only when
 * bytes remain.
 */
#include "protocol/messages/admin_messages.h"

using namespace admin_layout;

namespace {
// The flags and the parts they name, after the ID.
void ReadAccountParts(TPacketReader& reader, TAccountInfo& info) {
  // A part is read only when its bit is set, in ascending bit order; a bit such as 0x40 names no
  // part and reads nothing.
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
}
}  // namespace

TAdminLoginRequest ReadAdminLoginRequest(TPacketReader& reader) {
  TAdminLoginRequest rec;
  rec.Password = reader.ReadWStrWithLen();
  // A body that ends right after the password leaves the notification wish empty.
  if (reader.Remaining() > 0) rec.EnablePushNotification = reader.ReadByteBool();
  return rec;
}

TCreateAccountRequest ReadCreateAccountRequest(TPacketReader& reader) {
  TCreateAccountRequest rec;
  rec.AccountID = reader.ReadWStr(kAccountIDBytes);
  rec.PasswordDigest = reader.ReadAStr(kPasswordBytes);
  return rec;
}

TAccountRequest ReadAccountRequest(TPacketReader& reader) { return {reader.ReadWStr(kAccountIDBytes)}; }

TAccountInfoRequest ReadAccountInfoRequest(TPacketReader& reader) {
  TAccountInfoRequest rec;
  rec.AccountID = reader.ReadWStr(kAccountIDBytes);
  // With fewer than four bytes left, Flags stays empty and those bytes are not read.
  if (reader.Remaining() >= sizeof(int32_t)) rec.Flags = reader.ReadInt32();
  return rec;
}

TEditAccountRequest ReadEditAccountRequest(TPacketReader& reader) {
  TEditAccountRequest rec;
  rec.AccountID = reader.ReadWStr(kAccountIDBytes);
  // A local line is filled so that a body ending midway leaves Edit empty rather than half-filled,
  // while AccountID is still returned.
  TAccountInfo edit;
  edit.AccountID = rec.AccountID;
  try {
    ReadAccountParts(reader, edit);
  } catch (const TReadError&) {
    return rec;
  }
  rec.Edit = std::move(edit);
  return rec;
}

TAnnounceRequest ReadAnnounceRequest(TPacketReader& reader) { return {reader.ReadWStrWithLen()}; }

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
  // The service masks these flags with aipAll before it writes the answer.
  WriteInt32(flags);
}

TAccountInfo ReadAccountInfo(TPacketReader& reader) {
  TAccountInfo info;
  info.AccountID = reader.ReadWStr(kAccountIDBytes);
  // No catch here: a short body's read error passes to the caller.
  ReadAccountParts(reader, info);
  return info;
}

TMsgAdminEditAccountReq::TMsgAdminEditAccountReq(const TAccountInfo& edit) : TKelPacket(kEditAccountReq) {
  WriteWStr(edit.AccountID, kAccountIDBytes);
  WriteInt32(edit.Flags);
  // The parts follow the bit order ReadAccountParts reads; any other order would make the reader
  // take later fields from the wrong bytes.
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
  // The caller reads the result code first; the mark is read whatever the result, and it is false
  // unless the result is 1.
  mark.Damaged = reader.ReadByteBool();
  return mark;
}

TMsgAdminAnnounceReq::TMsgAdminAnnounceReq(const std::string& text) : TKelPacket(kAnnounceReq) {
  WriteWStrWithLen(text);
}
