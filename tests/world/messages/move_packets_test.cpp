// Movement, posture, title and club notices about a character, whole frames against buffers
// written from their layouts.
#include "protocol/messages/move_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class MovePackets : public TPacketFixture {};

TEST_F(MovePackets, StepsPosturesTitlesAndClubMatchTheirLayouts) {
  // NextX -1 travels as the signed byte FF, and the Padding value passes through unchanged.
  TNextPoint step;
  step.CurPoint = {125, 166};
  step.NextX = -1;
  step.NextY = 1;
  step.Padding = 0xBEEF;
  Kiri.SetNextPoint(step);
  // Built before the posture changes, using the point and step just set.
  auto move = MakePacket<TMsgGameMoveExNtf>(Kiri.ID, Kiri.Point(), Kiri.NextPoint());
  Kiri.SetState(5);
  // The sit flag is worked out here from the state: 5 gives 0, and 6 gives 1 in the next notice.
  auto sitLow = MakePacket<TMsgGameCharSitResultNtf>(Kiri.ID, Kiri.Point(), Kiri.State() == 6, 1);
  Kiri.SetState(6);
  auto sitHigh = MakePacket<TMsgGameCharSitResultNtf>(Kiri.ID, Kiri.Point(), Kiri.State() == 6, 1);

  // The title answers carry the fixture's title 12. The equip answer adds an Int32 0, and the club
  // notice writes the ID twice, the second time as 64 bits.
  ExpectFrames({
      // The step vector is signed: -1 is FF.
      {"step", move, 31189, TExpectedBytes().I32(Kiri.ID).U16(125).U16(166).U8(0xFF).U8(1).U16(0xBEEF)},
      {"sit", sitLow, 31117, TExpectedBytes().I32(1).I32(Kiri.ID).U16(125).U16(166).I32(0)},
      {"sit in the second posture", sitHigh, 31117, TExpectedBytes().I32(1).I32(Kiri.ID).U16(125).U16(166).I32(1)},
      {"stand", MakePacket<TMsgGameCharStandNtf>(Kiri.ID), 31118, TExpectedBytes().I32(Kiri.ID)},
      {"title", MakePacket<TMsgGameEquipTitleAns>(1, Kiri.ID, Kiri.TitleID()), 31139, TExpectedBytes().I32(1).I32(Kiri.ID).I32(12).I32(0)},
      {"title stripped", MakePacket<TMsgGameStripTitleAns>(1, Kiri.ID, Kiri.TitleID()), 31141, TExpectedBytes().I32(1).I32(Kiri.ID).I32(12)},
      {"club name", MakePacket<TMsgGameGuildChangeNameNtf>(Kiri.ID, Kiri.Nick()), 31192,
       TExpectedBytes().I32(Kiri.ID).I64(Kiri.ID).Text(u"剣道部", 26).Fill(0xCC, 2)},
  });
}

}  // namespace
