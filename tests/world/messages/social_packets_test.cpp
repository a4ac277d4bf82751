// Facing, relayed motions, name tag and special phone answers, whole frames against buffers
// written from their layouts.
#include "protocol/messages/social_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class SocialPackets : public TPacketFixture {};

// Each entry gives a label, the built message, the message ID it must carry and its body written
// field by field; the two phone answers share ID 31171 and differ only in their Int32.
TEST_F(SocialPackets, FacingMotionNameTagAndPhoneMatchTheirLayouts) {
  // The five Int32 values must come back in this same order, so the relay copies the record field
  // for field.
  TBDataPacketRec motion{-1, Kiri.ID, 0x11223344, 7, 42};
  // The name tag text is a fixed field of width 74 with two 0xCC bytes after it, while the shown
  // flag and facing values go out as plain Int32 values.
  ExpectFrames({
      {"facing", MakePacket<TMsgGameCharDirectNtf>(Kiri.ID, Kiri.Dir()), 31119, TExpectedBytes().I32(Kiri.ID).I32(1).I32(-1)},
      {"motion relayed unchanged", MakePacket<TMsgGameBDataToAOINtf>(motion), 31187,
       TExpectedBytes().I32(-1).I32(Kiri.ID).I32(0x11223344).I32(7).I32(42)},
      {"name tag shown", MakePacket<TMsgGamePicketStatusChangeAns>(0, Kiri.ID, Kiri.ShowPicket), 21087,
       TExpectedBytes().I32(0).I32(Kiri.ID).I32(1)},
      {"name tag text", MakePacket<TMsgGamePicketContentsChangeAns>(0, Kiri.ID, Kiri.Contents), 21089,
       TExpectedBytes().I32(0).I32(Kiri.ID).Text(u"よろしく", 74).Fill(0xCC, 2)},
      {"phone connected", MakePacket<TMsgGameSpecialPhoneCallAns>(1), 31171, TExpectedBytes().I32(1)},
      {"phone not connected", MakePacket<TMsgGameSpecialPhoneCallAns>(0), 31171, TExpectedBytes().I32(0)},
  });
}

}  // namespace
