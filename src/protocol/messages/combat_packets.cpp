/*
 * Builds the combat and monster notices; each constructor writes its body onto the packet in wire
 * order once the message ID is set. The attack and skill answers share WriteTargetLists, which
 * expands the target list into three counted arrays. The spawn notice's protected constructor
 * takes the message ID, so TMsgGameMonInfoNtf reuses its body and appends one flag. The hunt drop
 * notice folds each item line's kind into the top byte of the item type.
 */
#include "protocol/messages/combat_packets.h"

#include "protocol/message_ids.h"
#include "protocol/result_codes.h"

TMsgGameUpdateChargePointNtf::TMsgGameUpdateChargePointNtf(uint8_t chargePoint, int32_t gaugeMax,
                                                           int32_t gaugeCurrent)
    : TKelPacket(idTMsgGameUpdateChargePointNtf) {
  // The byte is followed by three 0xCC filler bytes, so the two gauge values start four bytes
  // later.
  WriteByte(chargePoint);
  FillBuffer(0xCC, 3);
  WriteInt32(gaugeMax);
  WriteInt32(gaugeCurrent);
}

// HP travels as a 16-bit word, so only the low 16 bits of hp are sent.
TMsgGameSetHpNtf::TMsgGameSetHpNtf(int32_t hp) : TKelPacket(idTMsgGameSetHpNtf) { WriteWord(uint16_t(hp)); }

TMsgGameStartRegainNtf::TMsgGameStartRegainNtf(float perSecond) : TKelPacket(idTMsgGameStartRegainNtf) {
  WriteSingle(perSecond);
}

TMsgGameCharLvUpNtf::TMsgGameCharLvUpNtf(const TLevelInfo& level) : TKelPacket(idTMsgGameCharLvUpNtf) {
  WriteInt32(level.Level);
  WriteInt32(level.Exp);
  WriteInt32(level.MaxExp);
  WriteInt32(level.SkillPoint);
}

TMsgGameHuntCharLvUpNtf::TMsgGameHuntCharLvUpNtf(const TLevelInfo& level, int32_t charaID)
    : TKelPacket(idTMsgGameHuntCharLvUpNtf) {
  WriteInt32(level.Level);
  WriteInt32(level.Exp);
  WriteInt32(level.MaxExp);
  WriteInt32(level.SkillPoint);
  WriteInt32(charaID);
}

TMsgGameCharDexLvUpNtf::TMsgGameCharDexLvUpNtf(int32_t charaID, int weaponType, int32_t dexLevel,
                                               int32_t dexExp, int32_t tableExp)
    : TKelPacket(idTMsgGameCharDexLvUpNtf) {
  WriteInt32(charaID);
  WriteInt32(weaponType);
  WriteInt32(dexLevel);
  WriteInt32(dexExp);
  WriteInt32(tableExp);
}

TMsgGameMonMoveNtf::TMsgGameMonMoveNtf(const TMonsterStep& step) : TKelPacket(idTMsgGameMonMoveNtf) {
  WriteInt32(step.ID);
  // Writes each coordinate of both points as its own 16-bit word.
  WriteWord(step.Point.X);
  WriteWord(step.Point.Y);
  WriteWord(step.NextPoint.X);
  WriteWord(step.NextPoint.Y);
  WriteInt32(step.MoveMotion);
  WriteByte(step.MoveSpeedRate);
  FillBuffer(0xCC, 3);
}

// Takes the message ID so a subclass can pick its own; the public constructor passes
// idTMsgGameMonSpawnNtf.
TMsgGameMonSpawnNtf::TMsgGameMonSpawnNtf(uint16_t id, const TMonsterInfo& monster) : TKelPacket(id) {
  WriteInt32(monster.ID);
  WriteInt32(monster.MonsterType);
  WriteInt32(monster.CurrentHp);
  WriteInt32(monster.MaxHp);
  WriteMapPoint(monster.Point);
  WritePoint(monster.Dir);
}

TMsgGameMonInfoNtf::TMsgGameMonInfoNtf(const TMonsterInfo& monster) : TMsgGameMonSpawnNtf(idTMsgGameMonInfoNtf, monster) {
  // Appended after the full spawn body, so this notice is the spawn layout plus one long bool.
  WriteLongBool(monster.HasTarget);
}

namespace {
// The main target goes out as four int32 fields, without damage. The list count follows as a byte
// and then as a 16-bit word before each of three parallel arrays: coordinates, damages and hit
// types. With two targets: byte 2, word 2, 32 bytes of entries, word 2, 8 bytes of damage, word 2,
// 2 hit bytes.
void WriteTargetLists(TKelPacket& p, const TAttackTargetRec& main,
                      const std::vector<TAttackTargetRec>& targets) {
  p.WriteInt32(main.AType);
  p.WriteInt32(main.ID);
  p.WriteInt32(main.X);
  p.WriteInt32(main.Y);
  p.WriteByte(uint8_t(targets.size()));
  p.WriteWord(uint16_t(targets.size()));
  for (const auto& t : targets) {
    p.WriteInt32(t.AType);
    p.WriteInt32(t.ID);
    p.WriteInt32(t.X);
    p.WriteInt32(t.Y);
  }
  p.WriteWord(uint16_t(targets.size()));
  for (const auto& t : targets) p.WriteInt32(t.Damage);
  p.WriteWord(uint16_t(targets.size()));
  for (const auto& t : targets) p.WriteByte(t.HitType);
}
}  // namespace

TMsgGameAttackAns::TMsgGameAttackAns(int32_t charaID, const TAttackTargetRec& main,
                                     const std::vector<TAttackTargetRec>& targets,
                                     int32_t attackID, int32_t combo, int32_t weaponType,
                                     bool dexGained)
    : TKelPacket(idTMsgGameAttackAns) {
  WriteInt32(charaID);
  // This constructor has no failure form; the result code is always success.
  WriteRC(kRcSuccess);
  WriteTargetLists(*this, main, targets);
  WriteInt32(attackID);
  // Two zero int32 fields and one 0xCC byte sit between the attack ID and the combo.
  WriteInt32(0);
  WriteInt32(0);
  FillBuffer(0xCC, 1);
  WriteInt32(combo);
  WriteInt32(weaponType);
  WriteInt32(dexGained ? 1 : 0);
}

TMsgGameSkillActiveAns::TMsgGameSkillActiveAns(int32_t charaID, int32_t skillID, int32_t seqNum,
                                               const TAttackTargetRec& main,
                                               const std::vector<TAttackTargetRec>& targets,
                                               bool inTable, int32_t weaponType, bool dexGained)
    : TKelPacket(idTMsgGameSkillActiveAns) {
  WriteInt32(charaID);
  WriteInt32(skillID);
  WriteInt32(seqNum);
  WriteTargetLists(*this, main, targets);
  WriteInt32(inTable ? 1 : 0);
  WriteInt32(weaponType);
  WriteInt32(dexGained ? 1 : 0);
}

TMsgGameDieCharNtf::TMsgGameDieCharNtf(int32_t charaID, TMapPoint point) : TKelPacket(idTMsgGameDieCharNtf) {
  WriteInt32(charaID);
  WriteMapPoint(point);
}

TMsgGameHuntCharExpUpNtf::TMsgGameHuntCharExpUpNtf(int32_t exp) : TKelPacket(idTMsgGameHuntCharExpUpNtf) {
  WriteInt32(exp);
}

TMsgGameGradeUpNtf::TMsgGameGradeUpNtf(int32_t grade) : TKelPacket(idTMsgGameGradeUpNtf) { WriteInt32(grade); }

TMsgGameMonAttackNtf::TMsgGameMonAttackNtf(int32_t monsterID, TMapPoint point, int32_t motionType,
                                           int32_t targetID, int32_t damage, uint8_t hitType)
    : TKelPacket(idTMsgGameMonAttackNtf) {
  WriteInt32(monsterID);
  WriteWord(point.X);
  WriteWord(point.Y);
  WriteInt32(motionType);
  WriteInt32(targetID);
  WriteInt32(damage);
  WriteInt64(0);
  WriteByte(100);
  WriteByte(hitType);
  FillBuffer(0xCC, 2);
}

TMsgGameMonDeadNtf::TMsgGameMonDeadNtf(int32_t monsterID, TMapPoint point, bool hasDrop,
                                       int32_t dropAttr, int32_t bootyBoxID)
    : TKelPacket(idTMsgGameMonDeadNtf) {
  WriteInt32(monsterID);
  WriteMapPoint(point);
  // With a drop, a count of 1 precedes the drop attribute, the booty box ID and two ones. Without
  // a drop, a zero count is followed by a single zero int32.
  if (hasDrop) {
    WriteWord(1);
    WriteInt32(dropAttr);
    WriteInt32(bootyBoxID);
    WriteInt32(1);
    WriteInt32(1);
  } else {
    WriteWord(0);
    WriteInt32(0);
  }
}

TMsgGameHuntMonDeadNtf::TMsgGameHuntMonDeadNtf(int32_t monsterID, TMapPoint point, int32_t charaID,
                                               int32_t exp, int32_t charaExp,
                                               const std::vector<TDropLine>& drops)
    : TKelPacket(idTMsgGameHuntMonDeadNtf) {
  WriteInt32(monsterID);
  WriteMapPoint(point);
  WriteInt32(charaID);
  WriteInt32(exp);
  WriteInt32(charaExp);
  // The drop count is written twice: once before the attribute array and once before the item
  // lines.
  WriteWord(uint16_t(drops.size()));
  for (const auto& d : drops) WriteInt32(d.Attr);
  WriteWord(uint16_t(drops.size()));
  for (const auto& d : drops) {
    // Kind fills the top byte: kind 3 with item type 500 gives 3 × 16777216 + 500 = 50332148.
    WriteInt32(d.ItemType + (d.Kind << 24));
    // Each line's payload takes 8 bytes: kind 2 writes the 64-bit item ID, and other kinds write
    // the count and a zero int32.
    if (d.Kind == 2) {
      WriteInt64(d.ItemID);
    } else {
      WriteInt32(d.Count);
      WriteInt32(0);
    }
  }
  WriteInt32(0);
  WriteInt32(0);
}

TMsgGameMonHpInfoNtf::TMsgGameMonHpInfoNtf(int32_t monsterID, int32_t hp, int32_t maxHp)
    : TKelPacket(idTMsgGameMonHpInfoNtf) {
  WriteInt32(monsterID);
  WriteInt32(hp);
  WriteInt32(maxHp);
}

TMsgGameMonsterOwnershipAcquiredNtf::TMsgGameMonsterOwnershipAcquiredNtf(int32_t monsterID)
    : TKelPacket(idTMsgGameMonsterOwnershipAcquiredNtf) {
  WriteInt32(monsterID);
}

TMsgGameMonsterOwnershipLostNtf::TMsgGameMonsterOwnershipLostNtf(int32_t monsterID)
    : TKelPacket(idTMsgGameMonsterOwnershipLostNtf) {
  WriteInt32(monsterID);
}
