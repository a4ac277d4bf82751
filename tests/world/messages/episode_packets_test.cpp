// The episode play messages against their layouts: the player entry (as the enter notice and
// inside the episode information), the race result's per-team blocks, the timer and an object
// answer.
#include "protocol/messages/episode_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

// Helpers that write the player entry shared by the enter notice and the episode information.
class EpisodePackets : public TPacketFixture {
 protected:
  // The entry is 4+26+4+2+4+4 = 44 bytes and ends with Kiri's TelNumber and -1.
  TExpectedBytes& Player(TExpectedBytes& e) const {
    e.I32(Kiri.ID).Text(u"霧島", 26).U8(2).U8(6).U8(1).U8(1).Fill(0xCC, 2).I32(51234).I32(-1);
    return e;
  }
};

TEST_F(EpisodePackets, BodiesFollowTheirLayouts) {
  // Set before the entries are taken, so the entries are built from a character with TeamID 1.
  Kiri.TeamID = 1;
  TExpectedBytes enter;
  Player(enter);
  TEpisodeInfoRec info{41, 1, false, "図書館", {EpisodePlayerOf(Kiri)}};
  TExpectedBytes infoBody;
  // The name is a counted string. A Word count of players follows the fixed Int32s.
  infoBody.I32(41).I32(1).I32(0).CountedText(u"図書館").I32(0x7FFFFFFF).I32(0x7FFFFFFF).I32(3).I32(0).I32(0).U16(1);
  // Inside the information, each player entry is followed by an Int32 0 and a float 1.0.
  Player(infoBody).I32(0).F32(1.0f);
  TExpectedBytes race;
  // The count 2 limits the output to the first two of the four array entries. Each team block is a
  // byte index, 3 gap bytes, a score, a byte, a zero byte and 2 gap bytes; one result line
  // follows.
  race.U16(2)
      .U8(0).Fill(0xCC, 3).I32(5).U8(1).U8(0).Fill(0xCC, 2)
      .U8(1).Fill(0xCC, 3).I32(2).U8(2).U8(0).Fill(0xCC, 2)
      .U16(1).I32(Kiri.ID).U8(1).I32(7).I32(0).U16(0);
  TExpectedBytes timer;
  // Of the three arguments, 801 and 380 lead and 1 is the fifth Int32; the rest of the 56-byte
  // body is fixed.
  timer.I32(801).I32(380).I32(-1).I32(0).I32(1).I32(2).I32(0).I32(0).I32(-1).I32(-1).I32(0).I32(0).I32(0).I32(0);
  TExpectedBytes takeDown;
  takeDown.I32(-1).I32(235).I32(1).U16(20).U16(44);
  ExpectFrames({
      {"enter", MakePacket<TMsgGameEpisodeCharEnterNtf>(EpisodePlayerOf(Kiri)), 31158, enter},
      {"information", MakePacket<TMsgGameEpisodeInfoNtf>(info), 31157, infoBody},
      {"race result", MakePacket<TMsgGameRaceEpisodeResultNtf>(2, std::array<int32_t, 4>{5, 2, 0, 0},
                                                               std::array<uint8_t, 4>{1, 2, 0, 0},
                                                               std::vector<TRaceResultLine>{{Kiri.ID, 1, 7}}),
       31161, race},
      {"timer", MakePacket<TMsgGameBeginTimerNtf>(801, 380, 1), 31122, timer},
      {"take down", MakePacket<TMsgGameTakeDownObjectAns>(-1, 235, 1, 20, 44), 31111, takeDown},
  });
}

}  // namespace
