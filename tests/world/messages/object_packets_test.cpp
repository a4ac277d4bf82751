// The messages of a field's fixed objects and the guide board, whole frames against buffers
// written from their layouts.
#include "protocol/messages/object_packets.h"

#include "places/lobby/episode_gate.h"
#include "world/chara/wire_records.h"
#include "world/field/field_object.h"
#include "world/messages/packet_fixture.h"

namespace {

class ObjectPackets : public TPacketFixture {};

TEST_F(ObjectPackets, ObjectCreationRemovalGateStateAndUseAnswers) {
  // The gate's fields come back in the object record in this order. The record's 2 and 99 are not
  // set from the gate here.
  TEpisodeGate gate;
  gate.ID = 31;
  gate.SubID = 4;
  gate.ClientID = 1002;
  gate.X = 12.5f;
  gate.Y = -3.25f;
  gate.Dir = 2;
  gate.Visible = 1;
  gate.Usable = 0;
  TExpectedBytes created;
  // Five Int32s, two floats and three bytes plus one gap byte: 20+8+3+1 = 32.
  created.I32(31).I32(2).I32(4).I32(1002).I32(99).F32(12.5f).F32(-3.25f).U8(2).U8(1).U8(0).Fill(0xCC, 1);
  ASSERT_EQ(created.Size(), 32u);

  // The gate state is one byte and three gap bytes. A failed use (-1) still echoes the requested
  // object ID, 77.
  ExpectFrames({
      {"object", MakePacket<TMsgObjectCreateNtf>(FieldObjectInfoOf(gate)), 21019, created},
      {"object removed", MakePacket<TMsgObjectDestroyNtf>(31), 21020, TExpectedBytes().I32(31)},
      {"gate state", MakePacket<TMsgLobbyStateNtf>(31, 1), 21031, TExpectedBytes().I32(31).U8(1).Fill(0xCC, 3)},
      {"used", MakePacket<TMsgObjectUseAns>(0, 31), 21024, TExpectedBytes().I32(0).I32(31)},
      {"no such object", MakePacket<TMsgObjectUseAns>(-1, 77), 21024, TExpectedBytes().I32(-1).I32(77)},
      {"guide board left", MakePacket<TMsgGuideBoardLeaveNtf>(), 21026, {}},
  });
}

}  // namespace
