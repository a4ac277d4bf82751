/*
 * Decodes the login requests the service receives and, in namespace client, encodes the same
 * requests and decodes the service's answers. A Read function and its client constructor must keep
 * one field order. Answer parsers rebuild an ID-prefixed reader with BodyReader, then read
 * fixed-width fields and skip the bytes they do not keep.
 */
#include "protocol/messages/login_requests.h"

#include <algorithm>

#include "protocol/messages/login_layout.h"
#include "base/password_digest.h"

namespace {
using login_layout::kAccountIDBytes;
using login_layout::kCharaNameBytes;
using login_layout::kCreateNameBytes;
using login_layout::kPasswordBytes;
using login_layout::kSchoolNameBytes;
using login_layout::kWorldNameBytes;
// Every world list answer is read as this many fixed slots, the same number as
// TMsgLoginWorldListNtf::kEntries.
constexpr int kWorldEntries = 100;
constexpr int kSchoolEntries = 10;
}  // namespace

TCheckVersionRequest ReadCheckVersionRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TAuthenticationRequest ReadAuthenticationRequest(TPacketReader& reader) {
  TAuthenticationRequest rec;
  rec.AccountID = reader.ReadWStr(kAccountIDBytes);
  rec.PasswordDigest = reader.ReadAStr(kPasswordBytes);
  return rec;
}

TSchoolListRequest ReadSchoolListRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TCheckCharNameRequest ReadCheckCharNameRequest(TPacketReader& reader) { return {reader.ReadWStr(kCharaNameBytes)}; }

TCheckPhoneRequest ReadCheckPhoneRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TCharaRequest ReadCharaRequest(TPacketReader& reader) {
  TCharaRequest rec;
  // Skips the leading Int32 that TMsgLoginCreateCharReq writes as 0. The fields after it follow
  // that constructor's order and end with three single bytes.
  reader.ReadInt32();  // not used
  rec.Name = reader.ReadWStr(kCreateNameBytes);
  rec.TelNumber4 = reader.ReadInt32();
  rec.Sex = reader.ReadInt32();
  rec.School = reader.ReadInt32();
  rec.Face = reader.ReadInt32();
  rec.Hair = reader.ReadInt32();
  rec.Skin = reader.ReadInt32();
  rec.BirthMonth = reader.ReadByte();
  rec.BirthDay = reader.ReadByte();
  rec.BloodType = reader.ReadByte();
  return rec;
}

namespace client {

namespace {

// Reads a Word count, then that many length-prefixed strings, which is the layout WriteFormatArgs
// produces. A count of 0 gives an empty vector and reads nothing more.
std::vector<std::string> ReadFormatArgs(TPacketReader& r) {
  std::vector<std::string> args(r.ReadWord());
  for (std::string& a : args) a = r.ReadWStrWithLen();
  return args;
}
}  // namespace

TMsgCheckVersionNtf::TMsgCheckVersionNtf(int32_t version) : TKelPacket(idMsgCheckVersionNtf) { WriteInt32(version); }

// Turns the plain password into its digest with PasswordDigest, then delegates, so both
// constructors write one layout.
TMsgLoginAuthenticationReq::TMsgLoginAuthenticationReq(const std::string& accountID, const std::string& password)
    : TMsgLoginAuthenticationReq(TAuthenticationRequest{accountID, PasswordDigest(password)}) {}

TMsgLoginAuthenticationReq::TMsgLoginAuthenticationReq(const TAuthenticationRequest& rec)
    : TKelPacket(idTMsgLoginAuthenticationReq) {
  WriteWStr(rec.AccountID, kAccountIDBytes);
  WriteAStr(rec.PasswordDigest, kPasswordBytes);
}

TMsgLoginSchoolListReq::TMsgLoginSchoolListReq(int32_t worldID) : TKelPacket(idTMsgLoginSchoolListReq) { WriteInt32(worldID); }

TMsgLoginCheckCharNameReq::TMsgLoginCheckCharNameReq(const std::string& name) : TKelPacket(idTMsgLoginCheckCharNameReq) {
  WriteWStr(name, kCharaNameBytes);
}

TMsgLoginCheckPhoneReq::TMsgLoginCheckPhoneReq(int32_t number) : TKelPacket(idTMsgLoginCheckPhoneReq) { WriteInt32(number); }

TMsgLoginCreateCharReq::TMsgLoginCreateCharReq(const TCharaRequest& rec) : TKelPacket(idTMsgLoginCreateCharReq) {
  WriteInt32(0);
  WriteWStr(rec.Name, kCreateNameBytes);
  WriteInt32(rec.TelNumber4);
  WriteInt32(rec.Sex);
  WriteInt32(rec.School);
  WriteInt32(rec.Face);
  WriteInt32(rec.Hair);
  WriteInt32(rec.Skin);
  WriteByte(rec.BirthMonth);
  WriteByte(rec.BirthDay);
  WriteByte(rec.BloodType);
}

// TPacketReader expects the two-byte message ID before the body. The ID is put back in front, low
// byte first, then consumed by ReadID, so the returned reader starts at the first body byte.
// Example: ID 30103 (0x7597) becomes the bytes 0x97, 0x75, followed by the body.
TPacketReader BodyReader(const TFrame& frame) {
  std::vector<uint8_t> idAndBody(frame.Body.size() + 2);
  idAndBody[0] = uint8_t(frame.ID);
  idAndBody[1] = uint8_t(frame.ID >> 8);
  std::copy(frame.Body.begin(), frame.Body.end(), idAndBody.begin() + 2);
  TPacketReader reader;
  reader.Assign(std::move(idAndBody));
  reader.ReadID();
  return reader;
}

TAlertMsg ParseAlertMsg(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TAlertMsg alert;
  alert.TitleFormat = r.ReadInt32();
  alert.TitleArgs = ReadFormatArgs(r);
  alert.TextFormat = r.ReadInt32();
  alert.TextArgs = ReadFormatArgs(r);
  alert.TitleMsg = r.ReadWStrWithLen();
  alert.TextMsg = r.ReadWStrWithLen();
  return alert;
}

TAuthenticationAns ParseAuthenticationAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TAuthenticationAns ans;
  ans.Result = uint16_t(r.ReadInt32());
  ans.WorldName = r.ReadWStr(22);
  // Skips 66 bytes the client does not keep. The character card is read only when Result is 1, so
  // any other result leaves Chara at its defaults.
  r.ReadSeek(66);
  if (ans.Result == 1) ans.Chara = ReadCharDispInfo(r);
  return ans;
}

TCreateCharAns ParseCreateCharAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TCreateCharAns ans;
  ans.Result = uint16_t(r.ReadInt32());
  ans.Chara = ReadCharDispInfo(r);
  return ans;
}

TJoinGameAns ParseJoinGameAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TJoinGameAns ans;
  ans.Result = uint16_t(r.ReadInt32());
  r.ReadSeek(8);
  for (uint16_t& v : ans.ServerTime) v = r.ReadWord();
  ans.SessionKey = r.ReadInt32();
  ans.SchoolAddress = uint32_t(r.ReadInt32());
  ans.SchoolPort = r.ReadInt32();
  ans.CommAddress = uint32_t(r.ReadInt32());
  ans.CommPort = r.ReadInt32();
  return ans;
}

std::vector<TWorldEntry> ParseWorldListNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  // Skips 8 bytes, then reads all kWorldEntries slots, so the vector always holds 100 entries,
  // empty ones included.
  r.ReadSeek(8);
  std::vector<TWorldEntry> worlds(kWorldEntries);
  for (TWorldEntry& w : worlds) {
    w.Name = r.ReadWStr(kWorldNameBytes);
    w.Code = r.ReadInt32();
    w.Flag = r.ReadInt32();
  }
  return worlds;
}

TSchoolList ParseSchoolListNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TSchoolList list;
  r.ReadSeek(4);
  list.WorldID = r.ReadInt32();
  list.Count = r.ReadInt32();
  // Reads all ten slots whatever Count says, so Schools always holds kSchoolEntries pairs.
  for (int i = 0; i < kSchoolEntries; ++i) {
    // The ID goes into its own variable first because the evaluation order of emplace_back's
    // arguments is unspecified. Reading both inline could swap the ID and the name.
    int32_t id = r.ReadInt32();
    list.Schools.emplace_back(id, r.ReadWStr(kSchoolNameBytes));
  }
  return list;
}

// Reads the first Int32 of the body and keeps only its low 16 bits.
uint16_t ParseResult(const TFrame& frame) { return uint16_t(BodyReader(frame).ReadInt32()); }

std::string AddressText(uint32_t a) {
  return std::to_string(a & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) + "." + std::to_string((a >> 16) & 0xFF) +
         "." + std::to_string(a >> 24);
}

}  // namespace client
