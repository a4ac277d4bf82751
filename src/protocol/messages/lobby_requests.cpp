/*
 * Reads the lobby and wait room request bodies on the server side. In namespace client it builds
 * the same requests and parses the answers and notices our client receives. Each request reader
 * and its matching writer walk the same field order: fields the reader skips are written as zeros
 * or false. The byte-width constants fix each text field's size. Answer readers start a BodyReader
 * over a TFrame and read only the leading fields they return.
 */
#include "protocol/messages/lobby_requests.h"

#include "base/code_page.h"
#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

namespace {
constexpr int kMakeRoomTitleBytes = 44;
constexpr int kEditTitleBytes = 42;
constexpr int kPasswordBytes = 18;
constexpr int kNameBytes = 26;
}  // namespace

TRoomSettingsRequest ReadMakeRoomRequest(TPacketReader& reader) {
  TRoomSettingsRequest rec;
  rec.Title = reader.ReadWStr(kMakeRoomTitleBytes);
  rec.EpisodeID = reader.ReadInt32();
  // Three bytes between the episode ID and the team count are skipped; TMsgLobbyMakeRoomReq writes
  // them as zeros.
  reader.ReadSeek(3);
  rec.TeamCount = reader.ReadByte();
  rec.Password = reader.ReadWStr(kPasswordBytes);
  return rec;
}

TRoomSettingsRequest ReadWaitRoomEditRequest(TPacketReader& reader) {
  TRoomSettingsRequest rec;
  rec.EpisodeID = reader.ReadInt32();
  rec.Title = reader.ReadWStr(kEditTitleBytes);
  // Two flag bytes are read and dropped; the client writes both as false.
  reader.ReadByteBool();
  reader.ReadByteBool();
  rec.TeamCount = reader.ReadByte();
  reader.ReadSeek(1);
  rec.Password = reader.ReadWStr(kPasswordBytes);
  return rec;
}

TReserveJoinRoomRequest ReadReserveJoinRoomRequest(TPacketReader& reader) {
  TReserveJoinRoomRequest rec{reader.ReadWord()};
  // The trailing word is read and discarded; the client sends 0 there.
  reader.ReadWord();
  return rec;
}

TJoinRoomRequest ReadJoinRoomRequest(TPacketReader& reader) { return {reader.ReadWStr(kPasswordBytes)}; }

TSelectTeamRequest ReadSelectTeamRequest(TPacketReader& reader) {
  // A leading 32-bit field is skipped before the value; the client writes 0 there, as it does for
  // the invite and ready requests below.
  reader.ReadInt32();
  return {reader.ReadByte()};
}

TTestInviteRequest ReadTestInviteRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadInt32()};
}

TReadyRequest ReadReadyRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadLongBool()};
}

namespace client {

namespace {

// A text cut to what its field holds, so a long one never runs into the next field.
std::u16string Fitting(const std::string& text, int bytes) {
  std::u16string units = Utf8ToUtf16(text);
  // Each UTF-16 unit takes two bytes, so an 18-byte password field keeps at most 9 units; a
  // 12-unit text is cut to its first 9.
  if (units.size() * 2 > size_t(bytes)) units.resize(size_t(bytes) / 2);
  return units;
}
}  // namespace

TMsgLobbyMakeRoomReq::TMsgLobbyMakeRoomReq(const TRoomSettingsRequest& rec) : TKelPacket(idTMsgLobbyMakeRoomReq) {
  WriteWStr16(Fitting(rec.Title, kMakeRoomTitleBytes), kMakeRoomTitleBytes);
  WriteInt32(rec.EpisodeID);
  FillBuffer(0, 3);
  WriteByte(rec.TeamCount);
  WriteWStr16(Fitting(rec.Password, kPasswordBytes), kPasswordBytes);
}

TMsgLobbyReserveJoinRoomReq::TMsgLobbyReserveJoinRoomReq(uint16_t roomID) : TKelPacket(idTMsgLobbyReserveJoinRoomReq) {
  WriteWord(roomID);
  WriteWord(0);
}

TMsgLobbyJoinRoomReq::TMsgLobbyJoinRoomReq(const std::string& password) : TKelPacket(idTMsgLobbyJoinRoomReq) {
  WriteWStr16(Fitting(password, kPasswordBytes), kPasswordBytes);
}

TMsgWaitRoomEditReq::TMsgWaitRoomEditReq(const TRoomSettingsRequest& rec) : TKelPacket(idTMsgWaitRoomEditReq) {
  WriteInt32(rec.EpisodeID);
  WriteWStr16(Fitting(rec.Title, kEditTitleBytes), kEditTitleBytes);
  WriteByteBool(false);
  WriteByteBool(false);
  WriteByte(rec.TeamCount);
  WriteByte(0);
  WriteWStr16(Fitting(rec.Password, kPasswordBytes), kPasswordBytes);
}

TMsgWaitRoomSelectTeamReq::TMsgWaitRoomSelectTeamReq(uint8_t team) : TKelPacket(idTMsgWaitRoomSelectTeamReq) {
  WriteInt32(0);
  WriteByte(team);
}

TMsgWaitRoomTestInviteReq::TMsgWaitRoomTestInviteReq(int32_t invitedChara) : TKelPacket(idTMsgWaitRoomTestInviteReq) {
  WriteInt32(0);
  WriteInt32(invitedChara);
}

TMsgWaitRoomReadyReq::TMsgWaitRoomReadyReq(bool ready) : TKelPacket(idTMsgWaitRoomReadyReq) {
  WriteInt32(0);
  WriteLongBool(ready);
}

// The result code is read as 32 bits and narrowed to 16.
uint16_t ReadLeadingRC(const TFrame& frame) { return uint16_t(BodyReader(frame).ReadInt32()); }

std::vector<int32_t> ReadLobbyEpisodes(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  // The count word sizes the vector. Each episode record is then taken as a 4-byte ID followed by
  // 12 bytes that are skipped.
  std::vector<int32_t> ids(r.ReadWord());
  for (int32_t& id : ids) {
    id = r.ReadInt32();
    r.ReadSeek(12);
  }
  return ids;
}

TReserveMakeRoomView ReadReserveMakeRoomAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TReserveMakeRoomView v;
  // The result code is read as 32 bits; the flag and fill bytes after LobbyID are left unread.
  v.RC = uint16_t(r.ReadInt32());
  v.RoomID = r.ReadWord();
  v.LobbyID = r.ReadWord();
  return v;
}

TReserveJoinRoomView ReadReserveJoinRoomAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TReserveJoinRoomView v;
  v.RC = uint16_t(r.ReadInt32());
  v.RoomID = r.ReadWord();
  v.LobbyID = r.ReadWord();
  v.Status = r.ReadWord();
  // Only the card's character ID and its 26-byte name are taken; the rest of the card is not read.
  v.CharaID = r.ReadInt32();
  v.Name = r.ReadWStr(kNameBytes);
  return v;
}

TRoomInfo ReadRoomInfo(TPacketReader& r) {
  TRoomInfo room;
  room.ID = r.ReadWord();
  room.LobbyID = r.ReadWord();
  room.Status = r.ReadWord();
  room.Title = r.ReadWStr(kEditTitleBytes);
  room.EpisodeID = r.ReadInt32();
  room.MaxUserCount = r.ReadByte();
  room.CurrentUser = r.ReadByte();
  room.CurrentTeamCount = r.ReadByte();
  room.HasPassword = r.ReadByteBool();
  room.CanPK = r.ReadByteBool();
  // A flag between CanPK and IsWaiting is read and dropped.
  r.ReadByteBool();
  room.IsWaiting = r.ReadByteBool();
  room.ClearRate = r.ReadByte();
  // The 8 trailing bytes are skipped so the reader ends at the start of the next room when
  // ReadLobbyPageInfo reads a list.
  r.ReadSeek(8);
  return room;
}

TLobbyPageView ReadLobbyPageInfo(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TLobbyPageView v;
  v.Page = r.ReadInt32();
  uint16_t count = r.ReadWord();
  // The rooms are read one after another from the same reader, so this relies on ReadRoomInfo
  // consuming exactly one record each time.
  for (uint16_t i = 0; i < count; ++i) v.Rooms.push_back(ReadRoomInfo(r));
  return v;
}

TWaitRoomInfo ReadWaitRoomInfo(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TWaitRoomInfo v;
  v.ID = r.ReadWord();
  v.LobbyID = r.ReadWord();
  v.Title = r.ReadWStr(kEditTitleBytes);
  // These are the 2 fill bytes that TMsgWaitRoomInfoNtf writes after the 42-byte title.
  r.ReadSeek(2);
  v.EpisodeID = r.ReadInt32();
  v.CanPK = r.ReadByteBool();
  r.ReadByteBool();
  v.MinUserCount = r.ReadByte();
  v.MaxUserCount = r.ReadByte();
  v.CurrentTeamCount = r.ReadByte();
  v.ClearRate = r.ReadByte();
  v.Password = r.ReadWStr(kPasswordBytes);
  return v;
}

TPCInfoView ReadPCInfo(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TPCInfoView v;
  v.ID = r.ReadInt32();
  v.Name = r.ReadWStr(kNameBytes);
  return v;
}

std::pair<int32_t, uint8_t> ReadMemberByte(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  int32_t id = r.ReadInt32();
  return {id, r.ReadByte()};
}

TErrMsgView ReadErrMsg(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TErrMsgView v;
  v.FormatNum = r.ReadInt32();
  // The word gives a count of leading length-prefixed strings, which are read and thrown away; the
  // next length-prefixed string is the text. With a count of 0, the text follows the count
  // directly.
  for (uint16_t n = r.ReadWord(); n > 0; --n) r.ReadWStrWithLen();
  v.Text = r.ReadWStrWithLen();
  return v;
}

}  // namespace client
