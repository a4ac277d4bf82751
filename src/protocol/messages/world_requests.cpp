/*
 * Reads the request bodies the services receive, and writes the same layouts from the client side,
 * so each Read function and its client message must agree byte for byte. The client side also
 * parses chat, attack, monster-death and spawn notices from a frame body. Fields the receiver
 * ignores are read and dropped or passed with ReadSeek, and the writer fills the same spans with
 * zeros. A short body makes the reader throw TReadError.
 */
#include "protocol/messages/world_requests.h"

#include "protocol/messages/chat_packets.h"

namespace {
constexpr int kPicketContentsBytes = 74;
constexpr int kClubNameBytes = 26;
}  // namespace

TEnterSvrRequest ReadEnterSvrRequest(TPacketReader& reader) {
  TEnterSvrRequest rec;
  rec.CharaID = reader.ReadInt32();
  // The two Int32 and 16 bytes after the character ID are skipped. TMsgEnterSvrReq writes them as
  // zeros, so the session key sits at body offset 4+4+4+16 = 28.
  reader.ReadInt32();
  reader.ReadInt32();
  reader.ReadSeek(16);
  rec.SessionKey = reader.ReadInt32();
  return rec;
}

TPicketStatusRequest ReadPicketStatusRequest(TPacketReader& reader) { return {reader.ReadLongBool()}; }

TPicketContentsRequest ReadPicketContentsRequest(TPacketReader& reader) {
  return {reader.ReadWStr(kPicketContentsBytes)};
}

TEquipTitleRequest ReadEquipTitleRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TGuildChangeNameRequest ReadGuildChangeNameRequest(TPacketReader& reader) {
  TGuildChangeNameRequest rec;
  rec.Name = reader.ReadWStr(kClubNameBytes);
  // Two bytes separate the 26-byte name from the Apply flag, matching the two zero bytes
  // TMsgGameGuildChangeNameReq writes.
  reader.ReadSeek(2);
  rec.Apply = reader.ReadLongBool();
  return rec;
}

TFriendProposeRequest ReadFriendProposeRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

namespace client {

TMsgEnterSvrReq::TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey) : TKelPacket(idTMsgEnterSvrReq) {
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(0);
  FillBuffer(0, 16);
  WriteInt32(sessionKey);
}

TMsgGameChatReq::TMsgGameChatReq(const std::string& text, int32_t emotIcon) : TKelPacket(idTMsgGameChatReq) {
  // WriteChatRequest lays out the chat body; the middle member is value-initialized.
  WriteChatRequest(*this, {emotIcon, {}, text});
}

TMsgGamePicketStatusChangeReq::TMsgGamePicketStatusChangeReq(bool show)
    : TKelPacket(idTMsgGamePicketStatusChangeReq) {
  WriteLongBool(show);
}

TMsgGamePicketContentsChangeReq::TMsgGamePicketContentsChangeReq(const std::string& contents)
    : TKelPacket(idTMsgGamePicketContentsChangeReq) {
  WriteWStr(contents, kPicketContentsBytes);
}

TMsgGameEquipTitleReq::TMsgGameEquipTitleReq(int32_t titleID) : TKelPacket(idTMsgGameEquipTitleReq) { WriteInt32(titleID); }

TMsgGameGuildChangeNameReq::TMsgGameGuildChangeNameReq(const std::string& name, bool apply)
    : TKelPacket(idTMsgGameGuildChangeNameReq) {
  WriteWStr(name, kClubNameBytes);
  FillBuffer(0, 2);
  WriteLongBool(apply);
}

TMsgCommFriendProposeReq::TMsgCommFriendProposeReq(int32_t charaID) : TKelPacket(idTMsgCommFriendProposeReq) {
  WriteInt32(charaID);
}

TChatLine ReadChatNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TChatLine line;
  line.SpeakerID = r.ReadInt32();
  line.Color = r.ReadInt32();
  line.EmotIcon = r.ReadInt32();
  line.SpeakerName = r.ReadWStr(26);
  line.FormatNum = r.ReadInt32();
  // A 16-bit count of argument strings comes first, each argument with its own 16-bit byte length,
  // then the text in the same form.
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) line.Args.push_back(r.ReadWStrWithLen());
  line.Text = r.ReadWStrWithLen();
  return line;
}

// Reads only the first Int32 of the body; the rest of the frame is left unread.
int32_t ReadLeadingCharaID(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

namespace {
void ReadTargetLists(TPacketReader& r, TAttackResult& result) {
  // The main target's four Int32 and the byte after them are read and dropped.
  for (int i = 0; i < 4; ++i) r.ReadInt32();  // the main target
  r.ReadByte();
  // Three parallel lists follow: positions, then damages, then hit types, each opened by its own
  // count. A count that differs from the first throws TReadError instead of mis-pairing entries.
  uint16_t n = r.ReadWord();
  result.Targets.resize(n);
  for (auto& t : result.Targets) {
    t.AType = r.ReadInt32();
    t.ID = r.ReadInt32();
    t.X = r.ReadInt32();
    t.Y = r.ReadInt32();
  }
  if (r.ReadWord() != n) throw TReadError();
  for (auto& t : result.Targets) t.Damage = r.ReadInt32();
  if (r.ReadWord() != n) throw TReadError();
  for (auto& t : result.Targets) t.HitType = r.ReadByte();
}
}  // namespace

// Attack answer layout: character ID, an Int32 that is dropped, the target lists, and the skill ID
// last.
TAttackResult ReadAttackAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TAttackResult result;
  result.CharaID = r.ReadInt32();
  r.ReadInt32();  // RC
  ReadTargetLists(r, result);
  result.SkillID = r.ReadInt32();
  return result;
}

// Here the skill ID comes second, and a dropped Int32 precedes the target lists.
TAttackResult ReadSkillActiveAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TAttackResult result;
  result.CharaID = r.ReadInt32();
  result.SkillID = r.ReadInt32();
  r.ReadInt32();
  ReadTargetLists(r, result);
  return result;
}

THuntMonDead ReadHuntMonDeadNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  THuntMonDead dead;
  dead.MonsterID = r.ReadInt32();
  dead.Point = r.ReadMapPoint();
  dead.CharaID = r.ReadInt32();
  dead.Exp = r.ReadInt32();
  dead.CharaExp = r.ReadInt32();
  uint16_t n = r.ReadWord();
  for (uint16_t i = 0; i < n; ++i) dead.DropAttrs.push_back(r.ReadInt32());
  constexpr int32_t kEquipmentKind = 2;
  // Each drop line is 12 bytes: a code, then an Int64 item ID for equipment (kind 2 in the top
  // byte), otherwise an Int32 count and an Int32 that is dropped. For example, code 0x02000005 >>
  // 24 is 2, so that line takes the Int64.
  for (uint16_t lines = r.ReadWord(); lines > 0; --lines) {
    int32_t code = r.ReadInt32();
    if (code >> 24 == kEquipmentKind) {
      dead.Drops.emplace_back(code, r.ReadInt64());
    } else {
      dead.Drops.emplace_back(code, r.ReadInt32());
      r.ReadInt32();
    }
  }
  return dead;
}

TMonsterInfo ReadMonSpawnNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TMonsterInfo m;
  m.ID = r.ReadInt32();
  m.MonsterType = r.ReadInt32();
  m.CurrentHp = r.ReadInt32();
  m.MaxHp = r.ReadInt32();
  m.Point = r.ReadMapPoint();
  // The direction is read as an Int32 pair, unlike the position's two words.
  m.Dir = r.ReadPoint();
  return m;
}

}  // namespace client
