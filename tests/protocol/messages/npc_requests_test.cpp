// The NPC, shop and skill requests as our client writes them, read back by the school service's
// readers.
#include "protocol/messages/npc_requests.h"

#include <gtest/gtest.h>

#include "support/request_round_trip.h"

namespace {
using namespace client;

TEST(NpcRequests, ReadBackAsWritten) {
  EXPECT_EQ(ReadBack(TMsgGameNpcTalkReq(7001), ReadNpcTalkRequest).NpcID, 7001);
  EXPECT_EQ(ReadBack(TMsgGameNpcSellPriceReq(0x02001234u), ReadNpcSellPriceRequest).ItemCode, 0x02001234u);
  EXPECT_EQ(ReadBack(TMsgGameNpcBuySkillReq({101, 202, 303}), ReadNpcBuySkillRequest).Types,
            (std::vector<int32_t>{101, 202, 303}));
  EXPECT_EQ(ReadBack(TMsgGameSkillLevelUpReq(404), ReadSkillLevelUpRequest).SkillType, 404);
  EXPECT_EQ(ReadBack(TMsgGameSpecialPhoneCallReq(1192), ReadSpecialPhoneCallRequest).Number, 1192);
  EXPECT_EQ(ReadBack(TMsgGameSkillHotKeySetReq(2, 9, 505), ReadSkillHotKeySetRequest),
            (TSkillHotKeySetRequest{2, 9, 505}));

  // The lines the client leaves out arrive as zero lines.
  std::vector<TNpcItemLine> lines{{0x01000010u, 3}, {0x05000020u, 1}};
  std::vector<TNpcItemLine> expected = lines;
  expected.resize(kNpcTradeLines);
  EXPECT_EQ(ReadBack(TMsgGameNpcBuyReq(lines), ReadNpcTradeRequest).Lines, expected);
  EXPECT_EQ(ReadBack(TMsgGameNpcSellReq(lines), ReadNpcTradeRequest).Lines, expected);
}

// The client's bit 31 is the reader's to take off, whatever the selection; a body that ends
// before the quest reads without it.
TEST(NpcRequests, DialogSelectionLosesTheClientBitAndTheQuestMayBeMissing) {
  for (int32_t selection : {1, 3, 101}) {
    SCOPED_TRACE(selection);
    TNpcDialogSelectRequest answer{55, selection, 7};
    EXPECT_EQ(ReadBack(TMsgGameNpcDialogSelectReq(answer), ReadNpcDialogSelectRequest), answer);
  }
  TKelPacket noQuest(idTMsgGameNpcDialogSelectReq);
  noQuest.WriteInt32(55);
  noQuest.WriteInt32(int32_t(0x80000003u));
  EXPECT_EQ(ReadBack(noQuest, ReadNpcDialogSelectRequest), (TNpcDialogSelectRequest{55, 3, std::nullopt}));
}

}  // namespace
