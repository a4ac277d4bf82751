// The admin protocol's messages of our own console, byte by byte, and read back as the console
// reads them.
#include "protocol/messages/admin_messages.h"

#include <gtest/gtest.h>

#include "protocol/messages/admin_answers.h"
#include "support/expected_bytes.h"
#include "support/request_round_trip.h"

namespace {

// Builds a reader that stands on the first body byte: the frame is cut to start at the two-byte
// ID, which is the header less its last two bytes, and ReadID then steps over that ID.
TPacketReader AnswerReader(const TKelPacket& packet) {
  TPacketReader reader;
  reader.Assign(packet.Frame().subspan(TKelPacket::kHeaderSize - 2));  // from the ID on
  reader.ReadID();
  return reader;
}

// The request carries only the account ID, in a fixed text field 50 wide. Each answer case must
// lay out its result as a 32-bit integer, the ID in the same 50-wide field and the flag as one
// byte, then read back to the same values. The last case shows that an empty ID still fills the
// whole field.
TEST(AdminMessages, DamagedMarkRequestAndAnswer) {
  TMsgAdminDamagedMarkReq request("kai");
  EXPECT_EQ(request.ID(), 10061);
  EXPECT_EQ(BodyBytes(request), TExpectedBytes().Text(u"kai", 50).Bytes());

  struct TCase {
    uint16_t Result;
    std::string ID;
    bool Damaged;
    std::u16string WireID;
  } const cases[] = {{1, "kai", true, u"kai"}, {1001, "nobody", false, u"nobody"}, {1000, "", false, u""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Result);
    TMsgAdminDamagedMarkAns answer(c.Result, c.ID, c.Damaged);
    EXPECT_EQ(answer.ID(), 10062);
    // The account text is written as UTF-16 (u"..."), so the std::string given to the constructor
    // is converted on the way out and converted back by ReadDamagedMark.
    EXPECT_EQ(BodyBytes(answer), TExpectedBytes().I32(c.Result).Text(c.WireID, 50).U8(c.Damaged).Bytes());
    TPacketReader reader = AnswerReader(answer);
    EXPECT_EQ(reader.ReadInt32(), c.Result);
    TDamagedMark mark = ReadDamagedMark(reader);
    EXPECT_EQ(mark.AccountID, c.ID);
    EXPECT_EQ(mark.Damaged, c.Damaged);
    // Nothing may be left after the mark, so the writer and the console's reader agree on the
    // body's full length and not just on its head.
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

// ReadBack writes each request as the console does and hands it to the matching reader; the result
// must equal the struct the console meant to send.
TEST(AdminMessages, RequestsReadBackAsTheConsoleWritesThem) {
  using namespace admin_layout;
  // A non-ASCII password checks that text survives the trip through UTF-16 and back to UTF-8.
  EXPECT_EQ(ReadBack(TMsgAdminLoginReq("管理-7", true), ReadAdminLoginRequest), (TAdminLoginRequest{"管理-7", true}));
  EXPECT_EQ(ReadBack(TMsgAdminCreateAccountReq("kai", "0123456789abcdef0123456789abcdef"), ReadCreateAccountRequest),
            (TCreateAccountRequest{"kai", "0123456789abcdef0123456789abcdef"}));
  EXPECT_EQ(ReadBack(TMsgAdminDeleteAccountReq("kai"), ReadAccountRequest).AccountID, "kai");
  EXPECT_EQ(ReadBack(TMsgAdminDamagedMarkReq("kai"), ReadAccountRequest).AccountID, "kai");
  EXPECT_EQ(ReadBack(TMsgAdminAccountInfoReq("kai", kConsoleParts), ReadAccountInfoRequest),
            (TAccountInfoRequest{"kai", kConsoleParts}));
  EXPECT_EQ(ReadBack(TMsgAdminAnnounceReq("放課後に体育館へ"), ReadAnnounceRequest).Text, "放課後に体育館へ");
  // Each part the flags name, and only those.
  const TAccountInfo edits[] = {
      {.AccountID = "kai", .Flags = 0},
      {.AccountID = "kai", .Flags = kPartPassword | kPartOnline, .Password = "0123456789abcdef0123456789abcdef"},
      {.AccountID = "kai",
       .Flags = kPartCharaName | kPartDenied | kPartAuthType | kPartLocation,
       .CharName = "はるこ",
       .Denied = true,
       .AuthType = 2,
       .FieldID = 1001,
       .Point = {30, 40}},
  };
  // The first edit names no part, the second names two, and the third names four that sit together
  // with a map point. The reader must return each one whole.
  for (const TAccountInfo& edit : edits) {
    SCOPED_TRACE(edit.Flags);
    // The reader returns the account ID apart from the edit, so the same ID appears twice in the
    // expected value.
    EXPECT_EQ(ReadBack(TMsgAdminEditAccountReq(edit), ReadEditAccountRequest), (TEditAccountRequest{"kai", edit}));
  }
}

// The service answers a request whose account it does not know, and a login it refuses, from the
// head alone: a body that ends after the head still reads, without the part that is missing.
TEST(AdminMessages, BodiesCutAfterTheHeadReadWithoutTheirTail) {
  using namespace admin_layout;
  // The copy starts two bytes back, at the ID, and takes Size() - drop bytes, so the new reader's
  // body is short by exactly drop bytes at its end.
  auto cut = [](const TKelPacket& packet, size_t drop) {
    TPacketReader whole = RequestReader(packet);
    std::vector<uint8_t> idAndBody(whole.Size() - drop);
    whole.ReadSeek(-2);
    whole.ReadBinary(idAndBody.data(), idAndBody.size());
    TPacketReader reader;
    reader.Assign(std::move(idAndBody));
    reader.ReadID();
    return reader;
  };
  // Dropping the last byte of a login removes the push-notification flag, and the password alone
  // must still read, with the flag absent.
  TPacketReader login = cut(TMsgAdminLoginReq("pw", true), 1);
  EXPECT_EQ(ReadAdminLoginRequest(login), (TAdminLoginRequest{"pw", std::nullopt}));
  // Without its last byte the info request loses its parts field and reads as the account alone.
  TPacketReader info = cut(TMsgAdminAccountInfoReq("kai", kConsoleParts), 1);
  EXPECT_EQ(ReadAccountInfoRequest(info), (TAccountInfoRequest{"kai", std::nullopt}));
  TAccountInfo edit{.AccountID = "kai", .Flags = kPartDenied | kPartAuthType, .Denied = true, .AuthType = 1};
  // Cuts of one, two and six bytes all stay inside what follows the account, so each one reads as
  // the account with no edit.
  for (size_t drop : {1, 2, 6}) {
    SCOPED_TRACE(drop);
    TPacketReader reader = cut(TMsgAdminEditAccountReq(edit), drop);
    EXPECT_EQ(ReadEditAccountRequest(reader), (TEditAccountRequest{"kai", std::nullopt}));
  }
  // Seven bytes reach into the head itself, and the reader throws TReadError instead of returning
  // a partial account.
  TPacketReader noID = cut(TMsgAdminEditAccountReq(edit), 7);
  EXPECT_THROW(ReadEditAccountRequest(noID), TReadError);
}

}  // namespace
