// The common screen-text notices and the lobby records, byte by byte as the client reads them.
#include "protocol/messages/notice_packets.h"

#include <gtest/gtest.h>

#include "protocol/messages/room_records.h"
#include "support/expected_bytes.h"

namespace {

// The error box is a 32-bit text code, a 16-bit argument count, each argument as counted text and
// then a literal text. An empty argument still takes its place in the count and carries a zero
// length.
TEST(NoticePackets, ErrorBoxWithFormatArgumentsAndLiteralText) {
  TMsgErrMsgNtf msg(4030, {"ab", ""}, "x");
  EXPECT_EQ(msg.ID(), 20002);
  EXPECT_EQ(BodyBytes(msg),
            TExpectedBytes().I32(4030).U16(2).CountedText(u"ab").CountedText(u"").CountedText(u"x").Bytes());
}

TEST(NoticePackets, AlertBoxCarriesTitleAndTextEachWithItsArguments) {
  // The alert box gives the title and then the text each its own code and argument list. The two
  // literal texts follow after both lists.
  TMsgAlertMsgNtf msg(206, {}, 207, {"2006091301"}, "T", "");
  EXPECT_EQ(msg.ID(), 20004);
  EXPECT_EQ(BodyBytes(msg), TExpectedBytes()
                                .I32(206)
                                .U16(0)
                                .I32(207)
                                .U16(1)
                                .CountedText(u"2006091301")
                                .CountedText(u"T")
                                .CountedText(u"")
                                .Bytes());
}

// With no subject or an empty subject the window type is 2. A subject turns it to 1, and an
// explicit third argument overrides both.
TEST(NoticePackets, MessageWindowTypeFollowsTheSubject) {
  struct Case {
    TMsgGameMessageNtf Msg;
    int32_t Type;
    std::u16string Subject;
  };
  const Case cases[] = {
      {TMsgGameMessageNtf("body"), 2, u""},
      {TMsgGameMessageNtf("", "body"), 2, u""},
      {TMsgGameMessageNtf("S", "body"), 1, u"S"},
      {TMsgGameMessageNtf("S", "body", 7), 7, u"S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    // Between the type and the subject there are two empty groups of a zero 32-bit value and a
    // zero 16-bit count. They have the same shape as the alert box's code and argument count.
    EXPECT_EQ(BodyBytes(c.Msg), TExpectedBytes()
                                    .I32(c.Type)
                                    .I32(0)
                                    .U16(0)
                                    .I32(0)
                                    .U16(0)
                                    .CountedText(c.Subject)
                                    .CountedText(u"body")
                                    .Bytes());
  }
}

// The one-argument form writes a zero code and no arguments before the text, while the formatted
// form writes code 3020, its one argument and an empty literal.
TEST(NoticePackets, AnnouncementShortFormHasNoFormatAndNoArguments) {
  TMsgGameAnnounceNtf plain("お知らせ");
  EXPECT_EQ(plain.ID(), 31105);
  EXPECT_EQ(BodyBytes(plain), TExpectedBytes().I32(0).U16(0).CountedText(u"お知らせ").Bytes());
  TMsgGameAnnounceNtf formatted(3020, {"9"}, "");
  EXPECT_EQ(BodyBytes(formatted), TExpectedBytes().I32(3020).U16(1).CountedText(u"9").CountedText(u"").Bytes());
}

// The team count is set above 255, and only its low byte (0x102 gives 2) reaches the line.
TEST(RoomRecords, RoomLineIs68BytesWithOnlyTheLowByteOfTheTeamCount) {
  TRoomInfo room;
  room.ID = 7;
  room.LobbyID = 3;
  room.Status = 1;
  room.Title = "部屋";
  room.EpisodeID = 41;
  room.MaxUserCount = 4;
  room.CurrentUser = 2;
  room.CurrentTeamCount = 0x102;
  room.HasPassword = true;
  room.CanPK = false;
  room.IsWaiting = true;
  // The packet's ID serves only as a carrier, because BodyBytes compares the body alone.
  TKelPacket p(1);
  WriteRoomInfo(p, room);
  // The record ends with two floats the test never sets, written as 0 and 1.
  auto expected = TExpectedBytes()
                      .U16(7)
                      .U16(3)
                      .U16(1)
                      .Text(u"部屋", 42)
                      .I32(41)
                      .U8(4)
                      .U8(2)
                      .U8(2)
                      .U8(1)
                      .U8(0)
                      .U8(0)
                      .U8(1)
                      .U8(0)
                      .F32(0.0f)
                      .F32(1.0f);
  // 68 is three 16-bit fields (6), the 42-byte title, the 32-bit episode (4), eight single bytes
  // (8) and two floats (8).
  EXPECT_EQ(expected.Size(), 68u);
  EXPECT_EQ(BodyBytes(p), expected.Bytes());
}

// Only the ID comes from the caller; the three factors after it are always written as 0, 1 and 1.
TEST(RoomRecords, EpisodeEntryIsTheIdAndThreeFactors) {
  TKelPacket p(1);
  WriteEpisodeInfo(p, 61);
  EXPECT_EQ(BodyBytes(p), TExpectedBytes().I32(61).F32(0.0f).F32(1.0f).F32(1.0f).Bytes());
}

}  // namespace
