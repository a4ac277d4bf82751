#include "protocol/messages/combat_packets.h"

#include "protocol/message_ids.h"

TMsgGameUpdateChargePointNtf::TMsgGameUpdateChargePointNtf(uint8_t chargePoint, int32_t gaugeMax,
                                                           int32_t gaugeCurrent)
    : TKelPacket(idTMsgGameUpdateChargePointNtf) {
  WriteByte(chargePoint);
  FillBuffer(0xCC, 3);
  WriteInt32(gaugeMax);
  WriteInt32(gaugeCurrent);
}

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
  WriteWord(step.Point.X);
  WriteWord(step.Point.Y);
  WriteWord(step.NextPoint.X);
  WriteWord(step.NextPoint.Y);
  WriteInt32(step.MoveMotion);
  WriteByte(step.MoveSpeedRate);
  FillBuffer(0xCC, 3);
}

TMsgGameMonSpawnNtf::TMsgGameMonSpawnNtf(uint16_t id, const TMonsterInfo& monster) : TKelPacket(id) {
  WriteInt32(monster.ID);
  WriteInt32(monster.MonsterType);
  WriteInt32(monster.CurrentHp);
  WriteInt32(monster.MaxHp);
  WriteMapPoint(monster.Point);
  WritePoint(monster.Dir);
}

TMsgGameMonInfoNtf::TMsgGameMonInfoNtf(const TMonsterInfo& monster) : TMsgGameMonSpawnNtf(idTMsgGameMonInfoNtf, monster) {
  WriteLongBool(monster.HasTarget);
}
