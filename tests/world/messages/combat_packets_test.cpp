// HP, regeneration, charge, level and weapon-skill notices and the monster notices of the area,
// whole frames against buffers written from their layouts.
#include "protocol/messages/combat_packets.h"

#include "world/chara/experience_table.h"
#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"
#include "world/monster/monster.h"

namespace {

// A monster whose walking values the test chooses.
class TWalker : public TMonster {
 public:
  // The constructor's 30, 40 come back as the cell in every notice, and 2101, 500 as the two
  // Int32s around the HP. The move motion 3 and speed rate 120 show only in the walk notice.
  TWalker(TField& field) : TMonster(field, 30, 40, 2101, 500) {
    FMoveMotion = 3;
    FMoveSpeedRate = 120;
    FDir = {-1, 0};
  }
  // Sets the target directly, with no field logic, so the in-view notice can be built in its
  // chasing form.
  void Chase(TChara& target) { FTarget = &target; }
};

class CombatPackets : public TPacketFixture {};

// Each row takes its values from fields set just above, so every number in the bodies can be
// traced back.
TEST_F(CombatPackets, CharacterNoticesMatchTheirLayouts) {
  Kiri.ChargePoint = 2;
  Kiri.GaugeCurrent = 1234;
  Kiri.SetCurrentHP(17);
  Kiri.Exp = 6;
  Kiri.SkillPoint = 3;
  Kiri.DexLevel[2] = 4;
  Kiri.DexExp[2] = 11;

  // The charge count is one byte plus three gap bytes before the two Int32 gauges. HP is a single
  // Word, and "regain off" has an empty body.
  ExpectFrames({
      {"charge points", MakePacket<TMsgGameUpdateChargePointNtf>(Kiri.ChargePoint, Kiri.GaugeMax, Kiri.GaugeCurrent), 31004,
       TExpectedBytes().U8(2).Fill(0xCC, 3).I32(70000).I32(1234)},
      {"hp", MakePacket<TMsgGameSetHpNtf>(Kiri.CurrentHP()), 21005, TExpectedBytes().U16(17)},
      {"regain on", MakePacket<TMsgGameStartRegainNtf>(2.5f), 21003, TExpectedBytes().F32(2.5f)},
      {"regain off", MakePacket<TMsgGameStopRegainNtf>(), 21004, {}},
      {"level up", MakePacket<TMsgGameCharLvUpNtf>(LevelInfoOf(Kiri)), 31088,
       TExpectedBytes().I32(1).I32(6).I32(Kiri.MaxExp()).I32(3)},
      {"level up while hunting", MakePacket<TMsgGameHuntCharLvUpNtf>(LevelInfoOf(Kiri), Kiri.ID), 21109,
       TExpectedBytes().I32(1).I32(6).I32(Kiri.MaxExp()).I32(3).I32(Kiri.ID)},
      // The last value is the table's entry for the weapon type (30 for type 2), not for the level.
      {"weapon skill up", MakePacket<TMsgGameCharDexLvUpNtf>(Kiri.ID, 2, Kiri.DexLevel[2], Kiri.DexExp[2], DexExpTable(2)), 31214,
       TExpectedBytes().I32(Kiri.ID).I32(2).I32(4).I32(11).I32(30)},
  });
}

TEST_F(CombatPackets, MonsterNoticesMatchTheirLayouts) {
  // Add hands back the base type. The cast holds because the object just added is a TWalker.
  auto& monster = static_cast<TWalker&>(Field90->Add(std::make_unique<TWalker>(*Field90)));
  monster.SetCurrentHp(321);
  // One step from (30, 40) to (31, 40); the walk notice carries both cells.
  monster.StartStepTo({31, 40});
  // The spawn notice is built before Chase, so its body is only the head. The later in-view notice
  // adds an Int32 1.
  auto spawn = MakePacket<TMsgGameMonSpawnNtf>(MonsterInfoOf(monster));
  monster.Chase(Kiri);
  auto chasing = MakePacket<TMsgGameMonInfoNtf>(MonsterInfoOf(monster));

  // The lambda takes the buffer by value, so each row starts from a fresh copy of the shared head.
  auto head = [&](TExpectedBytes e) { return e.I32(monster.Id()).I32(2101).I32(321).I32(500).U16(30).U16(40).I32(-1).I32(0); };
  ExpectFrames({
      {"walk", MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(monster)), 31081,
       TExpectedBytes().I32(monster.Id()).U16(30).U16(40).U16(31).U16(40).I32(3).U8(120).Fill(0xCC, 3)},
      {"spawn", spawn, 31085, head({})},
      {"in view, chasing", chasing, 31086, head({}).I32(1)},
  });
}

}  // namespace
