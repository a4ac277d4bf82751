/*
 * Decodes the attack and skill requests a client sends and, in namespace client, encodes the same
 * two requests. Both share one target layout: a main target of four int32 fields, one spare byte,
 * a 16-bit count and that many target entries. ReadTargets parses that layout and WriteTargets
 * emits it. The readers fill the header structs, and the client message classes write their body
 * in their constructors.
 */
#include "protocol/messages/attack_requests.h"

namespace {
TAttackTargetRec ReadTarget(TPacketReader& reader) {
  TAttackTargetRec t;
  t.AType = reader.ReadInt32();
  t.ID = reader.ReadInt32();
  t.X = reader.ReadInt32();
  t.Y = reader.ReadInt32();
  return t;
}

// Reads every counted entry even past the cap, so the reader ends after the list. With a count of
// 20, all 20 are read and the first 16 are kept.
void ReadTargets(TPacketReader& reader, TAttackTargetRec& mainTarget, std::vector<TAttackTargetRec>& targets) {
  mainTarget = ReadTarget(reader);
  reader.ReadByte();
  uint16_t count = reader.ReadWord();
  for (uint16_t i = 0; i < count; ++i) {
    TAttackTargetRec t = ReadTarget(reader);
    if (targets.size() < size_t(kMaxAttackTargets)) targets.push_back(t);
  }
}

// Mirrors ReadTargets, writing the spare byte as 0, and closes with a zero int32 after the list.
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
}  // namespace

TAttackRequest ReadAttackRequest(TPacketReader& reader) {
  TAttackRequest rec;
  // Skips the leading int32 that TMsgGameAttackReq writes as 0.
  reader.ReadInt32();
  rec.AttackNumber = reader.ReadByte();
  ReadTargets(reader, rec.MainTarget, rec.Targets);
  return rec;
}

TSkillActiveRequest ReadSkillActiveRequest(TPacketReader& reader) {
  TSkillActiveRequest rec;
  rec.SkillID = reader.ReadInt32();
  rec.SeqNum = reader.ReadInt32();
  ReadTargets(reader, rec.MainTarget, rec.Targets);
  return rec;
}

namespace client {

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

}  // namespace client
