// The admin protocol's messages of our own console, byte by byte, and read back as the console
// reads them.
#include "protocol/messages/admin_messages.h"

#include <gtest/gtest.h>

#include "protocol/messages/admin_answers.h"
#include "support/expected_bytes.h"

namespace {

TPacketReader AnswerReader(const TKelPacket& packet) {
  TPacketReader reader;
  reader.Assign(packet.Frame().subspan(TKelPacket::kHeaderSize - 2));  // from the ID on
  reader.ReadID();
  return reader;
}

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
    EXPECT_EQ(BodyBytes(answer), TExpectedBytes().I32(c.Result).Text(c.WireID, 50).U8(c.Damaged).Bytes());
    TPacketReader reader = AnswerReader(answer);
    EXPECT_EQ(reader.ReadInt32(), c.Result);
    TDamagedMark mark = ReadDamagedMark(reader);
    EXPECT_EQ(mark.AccountID, c.ID);
    EXPECT_EQ(mark.Damaged, c.Damaged);
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

}  // namespace
