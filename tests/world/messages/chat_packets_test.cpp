// The chat line, spoken and system, whole frames against buffers written from its layout.
#include "protocol/messages/chat_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class ChatPackets : public TPacketFixture {};

// All three rows share ID 31075. The colour enum goes straight into the second Int32 (purple 4,
// red 1, blue 2). The arguments follow a Word count as counted strings, and the line's text always
// comes last.
TEST_F(ChatPackets, SpokenAndSystemLinesMatchTheLayout) {
  // A system line writes -1 for the speaker, a zero-filled name and no arguments. An empty text is
  // still written as a counted string.
  ExpectFrames({
      {"spoken with arguments", MakePacket<TMsgGameChatNtf>(SpeakerOf(Kiri), TChatTextColor::ctcPurple, 9, 0,
                                                            std::vector<std::string>{"a", "日本"}, "こんにちは"),
       31075,
       TExpectedBytes().I32(Kiri.ID).I32(4).I32(9).Text(u"霧島", 26).I32(0).U16(2).CountedText(u"a")
           .CountedText(u"日本").CountedText(u"こんにちは")},
      {"system line", MakePacket<TMsgGameChatNtf>("field90", TChatTextColor::ctcRed), 31075,
       TExpectedBytes().I32(-1).I32(1).I32(0).Fill(0, 26).I32(0).U16(0).CountedText(u"field90")},
      {"numbered system line", MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, 710,
                                                           std::vector<std::string>{"霧島"}, ""),
       31075,
       TExpectedBytes().I32(-1).I32(2).I32(0).Fill(0, 26).I32(710).U16(1).CountedText(u"霧島").CountedText(u"")},
  });
}

}  // namespace
