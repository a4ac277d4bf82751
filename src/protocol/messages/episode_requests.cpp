#include "protocol/messages/episode_requests.h"

#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

// Decodes episode object requests for the server, and in namespace client builds the object
// requests and reads the server's notices and answers. Every reader follows the writer's field
// order through TPacketReader and skips padding and fixed fields with ReadSeek or discarded reads.
// The object ID is the request's whole body.
TEpisodeObjectRequest ReadEpisodeObjectRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TTakeDownObjectRequest ReadTakeDownObjectRequest(TPacketReader& reader) {
  TTakeDownObjectRequest rec;
  rec.X = reader.ReadWord();
  rec.Y = reader.ReadWord();
  return rec;
}

namespace client {

TMsgGameTakeUpObjectReq::TMsgGameTakeUpObjectReq(int32_t objectID) : TKelPacket(idTMsgGameTakeUpObjectReq) {
  WriteInt32(objectID);
}

TMsgGameTakeDownObjectReq::TMsgGameTakeDownObjectReq(uint16_t x, uint16_t y) : TKelPacket(idTMsgGameTakeDownObjectReq) {
  WriteWord(x);
  WriteWord(y);
}

TMsgGamePushObjectReq::TMsgGamePushObjectReq(int32_t objectID) : TKelPacket(idTMsgGamePushObjectReq) {
  WriteInt32(objectID);
}

namespace {
constexpr int kNameBytes = 26;

TEpisodePlayerRec ReadPlayer(TPacketReader& r) {
  TEpisodePlayerRec p;
  p.ID = r.ReadInt32();
  p.Name = r.ReadWStr(kNameBytes);
  p.Sex = r.ReadByte();
  p.Grade = r.ReadByte();
  p.WeaponType = r.ReadByte();
  p.TeamID = r.ReadByte();
  // Skips the two 0xCC bytes that WritePlayer fills after TeamID.
  r.ReadSeek(2);
  p.TelNumber = r.ReadInt32();
  // Discards the trailing -1 that WritePlayer writes.
  r.ReadInt32();
  return p;
}
}  // namespace

TGotoSvr ReadGotoSvrNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TGotoSvr to;
  to.Address = uint32_t(r.ReadInt32());
  to.Port = r.ReadWord();
  return to;
}

TEpisodeInfoRec ReadEpisodeInfoNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TEpisodeInfoRec info;
  info.EpisodeID = r.ReadInt32();
  info.Kind = r.ReadInt32();
  info.CanPK = r.ReadLongBool();
  // The title carries its length, so it is read before the fixed-size skip.
  info.Title = r.ReadWStrWithLen();
  // Skips the five Int32s the writer places after the title: two unlimited values, the PK limit
  // and two zeros.
  r.ReadSeek(5 * 4);
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) info.Players.push_back(ReadPlayer(r));
  return info;
}

TEpisodePlayerRec ReadEpisodeCharEnterNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  return ReadPlayer(r);
}

int32_t ReadTriggerActionKind(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

int32_t ReadDisplayCounterNtf(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

std::vector<TEpisodeResultLine> ReadEpisodeResultNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  // Skips the byte copy of the line count.
  r.ReadByte();
  uint16_t count = r.ReadWord();
  std::vector<TEpisodeResultLine> lines;
  // Only the first list is read; the second list of zeroed lines after it is left unread.
  for (uint16_t i = 0; i < count; ++i) {
    TEpisodeResultLine line;
    line.ID = r.ReadInt32();
    line.Name = r.ReadWStr(kNameBytes);
    line.TeamID = r.ReadWord();
    line.EpisodePoint = r.ReadInt32();
    line.EpisodeRank = r.ReadInt32();
    lines.push_back(line);
  }
  return lines;
}

TObjectAnswer ReadObjectAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TObjectAnswer a;
  a.CharaID = r.ReadInt32();
  a.ObjectID = r.ReadInt32();
  // The RC is read as an Int32.
  a.RC = r.ReadInt32();
  return a;
}

}  // namespace client
