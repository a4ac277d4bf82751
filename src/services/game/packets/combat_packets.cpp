/*
 * Builds the combat and monster notices by writing the character's or monster's current values
 * into the body in constructor order; each object is complete once constructed. The monster info
 * notice reuses the protected spawn constructor with its own ID and appends one flag.
 */
#include "services/game/packets/combat_packets.h"

#include "world/chara.h"
#include "world/experience_table.h"
#include "world/monster.h"

TMsgGameUpdateChargePointNtf::TMsgGameUpdateChargePointNtf(const TChara& chara)
    : TKelPacket(31004) {
  // A one-byte charge point followed by three 0xCC bytes keeps the gauge Int32s on four-byte
  // boundaries.
  WriteByte(chara.ChargePoint);
  FillBuffer(0xCC, 3);
  WriteInt32(chara.GaugeMax);
  WriteInt32(chara.GaugeCurrent);
}

TMsgGameSetHpNtf::TMsgGameSetHpNtf(const TChara& chara) : TKelPacket(21005) {
  // Truncated to 16 bits; HP above 65535 would wrap.
  WriteWord(uint16_t(chara.CurrentHP()));
}

TMsgGameStartRegainNtf::TMsgGameStartRegainNtf(float perSecond) : TKelPacket(21003) {
  WriteSingle(perSecond);
}

TMsgGameCharLvUpNtf::TMsgGameCharLvUpNtf(const TChara& chara) : TKelPacket(31088) {
  WriteInt32(chara.Level());
  WriteInt32(chara.Exp);
  WriteInt32(chara.MaxExp());
  WriteInt32(chara.SkillPoint);
}

TMsgGameHuntCharLvUpNtf::TMsgGameHuntCharLvUpNtf(const TChara& chara) : TKelPacket(21109) {
  WriteInt32(chara.Level());
  WriteInt32(chara.Exp);
  WriteInt32(chara.MaxExp());
  WriteInt32(chara.SkillPoint);
  // Same four values as the 31088 level-up, plus the character's ID at the end.
  WriteInt32(chara.ID);
}

TMsgGameCharDexLvUpNtf::TMsgGameCharDexLvUpNtf(const TChara& chara, int weaponType)
    : TKelPacket(31214) {
  WriteInt32(chara.ID);
  WriteInt32(weaponType);
  // weaponType indexes the level and experience arrays directly, so it must be a valid index for
  // them.
  WriteInt32(chara.DexLevel[weaponType]);
  WriteInt32(chara.DexExp[weaponType]);
  WriteInt32(DexExpTable(weaponType));  // entry w - 1, as the client reads it
}

TMsgGameMonMoveNtf::TMsgGameMonMoveNtf(const TMonster& monster) : TKelPacket(31081) {
  WriteInt32(monster.Id());
  WriteWord(monster.Point().X);
  WriteWord(monster.Point().Y);
  WriteWord(monster.NextPoint().X);
  WriteWord(monster.NextPoint().Y);
  WriteInt32(monster.MoveMotion());
  WriteByte(monster.MoveSpeedRate());
  FillBuffer(0xCC, 3);
}

TMsgGameMonSpawnNtf::TMsgGameMonSpawnNtf(uint16_t id, const TMonster& monster) : TKelPacket(id) {
  WriteInt32(monster.Id());
  WriteInt32(monster.MonsterType());
  WriteInt32(monster.CurrentHp());
  WriteInt32(monster.MaxHp());
  WriteMapPoint(monster.Point());
  WritePoint(monster.Dir());
}

TMsgGameMonInfoNtf::TMsgGameMonInfoNtf(const TMonster& monster)
    : TMsgGameMonSpawnNtf(31086, monster) {
  WriteLongBool(monster.Target() != nullptr);
}
