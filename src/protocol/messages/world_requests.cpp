#include "protocol/messages/world_requests.h"

namespace client {

TMsgEnterSvrReq::TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey) : TKelPacket(idTMsgEnterSvrReq) {
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(0);
  FillBuffer(0, 16);
  WriteInt32(sessionKey);
}

TMsgGameMoveExReq::TMsgGameMoveExReq(TMapPoint from, int8_t dx, int8_t dy) : TKelPacket(idTMsgGameMoveExReq) {
  WriteInt32(0);
  WriteMapPoint(from);
  WriteChar(char(dx));
  WriteChar(char(dy));
  WriteWord(0);
}

TMsgGameMoveEndReq::TMsgGameMoveEndReq(TMapPoint cell) : TKelPacket(idTMsgGameMoveEndReq) {
  WriteInt32(0);
  WriteMapPoint(cell);
}

TMsgGameSetPosReq::TMsgGameSetPosReq(TMapPoint cell) : TKelPacket(idTMsgGameSetPosReq) { WriteMapPoint(cell); }

TMsgGameCharSitReq::TMsgGameCharSitReq(TMapPoint cell, bool secondPosture) : TKelPacket(idTMsgGameCharSitReq) {
  WriteMapPoint(cell);
  WriteLongBool(secondPosture);
}

TMsgGameBDataToAOIReq::TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID)
    : TKelPacket(idTMsgGameBDataToAOIReq) {
  WriteInt32(0);
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(commandID);
  WriteInt32(motionID);
}

TMsgGameChatReq::TMsgGameChatReq(const std::string& text, int32_t emotIcon) : TKelPacket(idTMsgGameChatReq) {
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(emotIcon);
  WriteWStr("", 26);
  WriteInt32(0);
  WriteWord(0);
  WriteWStrWithLen(text);
}

TMsgGameEquipTitleReq::TMsgGameEquipTitleReq(int32_t titleID) : TKelPacket(idTMsgGameEquipTitleReq) { WriteInt32(titleID); }

TMsgGameGuildChangeNameReq::TMsgGameGuildChangeNameReq(const std::string& name, bool apply)
    : TKelPacket(idTMsgGameGuildChangeNameReq) {
  WriteWStr(name, 26);
  FillBuffer(0, 2);
  WriteLongBool(apply);
}

TChatLine ReadChatNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TChatLine line;
  line.SpeakerID = r.ReadInt32();
  line.Color = r.ReadInt32();
  line.EmotIcon = r.ReadInt32();
  line.SpeakerName = r.ReadWStr(26);
  line.FormatNum = r.ReadInt32();
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) line.Args.push_back(r.ReadWStrWithLen());
  line.Text = r.ReadWStrWithLen();
  return line;
}

int32_t ReadLeadingCharaID(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

namespace {
void WriteTargets(TKelPacket& p, const TAttackTargetRec& main, const std::vector<TAttackTargetRec>& targets) {
  auto write = [&p](const TAttackTargetRec& t) {
    p.WriteInt32(t.AType);
    p.WriteInt32(t.ID);
    p.WriteInt32(t.X);
    p.WriteInt32(t.Y);
  };
  write(main);
  p.WriteByte(0);
  p.WriteWord(uint16_t(targets.size()));
  for (const auto& t : targets) write(t);
  p.WriteInt32(0);
}

void ReadTargetLists(TPacketReader& r, TAttackResult& result) {
  for (int i = 0; i < 4; ++i) r.ReadInt32();  // the main target
  r.ReadByte();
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

TMsgGameAttackReq::TMsgGameAttackReq(uint8_t attackNumber, const TAttackTargetRec& main,
                                     const std::vector<TAttackTargetRec>& targets)
    : TKelPacket(idTMsgGameAttackReq) {
  WriteInt32(0);
  WriteByte(attackNumber);
  WriteTargets(*this, main, targets);
}

TMsgGameSkillActiveReq::TMsgGameSkillActiveReq(int32_t skillID, int32_t seqNum, const TAttackTargetRec& main,
                                               const std::vector<TAttackTargetRec>& targets)
    : TKelPacket(idTMsgGameSkillActiveReq) {
  WriteInt32(skillID);
  WriteInt32(seqNum);
  WriteTargets(*this, main, targets);
}

TAttackResult ReadAttackAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TAttackResult result;
  result.CharaID = r.ReadInt32();
  r.ReadInt32();  // RC
  ReadTargetLists(r, result);
  result.SkillID = r.ReadInt32();
  return result;
}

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
  m.Dir = r.ReadPoint();
  return m;
}

}  // namespace client
