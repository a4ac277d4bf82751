// The school and community requests, movement, attacks, item use and episode objects as our
// client writes them, read back by the services' readers.
#include "protocol/messages/world_requests.h"

#include <gtest/gtest.h>

#include "protocol/messages/chat_packets.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/item_requests.h"
#include "support/request_round_trip.h"

namespace {
using namespace client;

// Each request is written by the client's message and read by the service's reader, and the result
// must match what was written.
TEST(WorldRequests, ReadBackAsWritten) {
  // The second value is negative, which checks that it travels as a signed field.
  EXPECT_EQ(ReadBack(TMsgEnterSvrReq(1201, -77), ReadEnterSvrRequest), (TEnterSvrRequest{1201, -77}));
  EXPECT_TRUE(ReadBack(TMsgGamePicketStatusChangeReq(true), ReadPicketStatusRequest).Show);
  EXPECT_EQ(ReadBack(TMsgGamePicketContentsChangeReq("売ります"), ReadPicketContentsRequest).Contents, "売ります");
  EXPECT_EQ(ReadBack(TMsgGameEquipTitleReq(31), ReadEquipTitleRequest).TitleID, 31);
  EXPECT_EQ(ReadBack(TMsgGameGuildChangeNameReq("園芸部", true), ReadGuildChangeNameRequest),
            (TGuildChangeNameRequest{"園芸部", true}));
  EXPECT_EQ(ReadBack(TMsgCommFriendProposeReq(1202), ReadFriendProposeRequest).CharaID, 1202);
  // The reader returns the chat type first, an empty middle field that the client does not fill,
  // and then the text.
  EXPECT_EQ(ReadBack(TMsgGameChatReq("こんにちは", 4), ReadChatRequest), (TChatRequest{4, {}, "こんにちは"}));
}

TEST(WorldRequests, MovementReadBackAsWritten) {
  // The point's last field is not given by the client and must read as 0.
  EXPECT_EQ(ReadBack(TMsgGameMoveExReq({30, 40}, -1, 1), ReadMoveExRequest).Step,
            (TNextPoint{{30, 40}, -1, 1, 0}));
  EXPECT_EQ(ReadBack(TMsgGameMoveEndReq({31, 41}), ReadMoveEndRequest).Cell, (TMapPoint{31, 41}));
  EXPECT_EQ(ReadBack(TMsgGameSetPosReq({32, 42}), ReadSetPosRequest).Cell, (TMapPoint{32, 42}));
  EXPECT_EQ(ReadBack(TMsgGameCharDirectReq({-1, 1}), ReadCharDirectRequest).Dir, (TPoint{-1, 1}));
  EXPECT_EQ(ReadBack(TMsgGameCharSitReq({33, 43}, true), ReadCharSitRequest), (TCharSitRequest{{33, 43}, true}));
  // The record's first and third fields are not written by the client and read as 0, with the
  // character and the two motion values between and after them.
  EXPECT_EQ(ReadBack(TMsgGameBDataToAOIReq(1201, 4, 9), ReadMotionRequest).Record,
            (TBDataPacketRec{0, 1201, 0, 4, 9}));
  EXPECT_EQ(ReadBack(TMsgGameWarpReq(3), ReadWarpRequest).GateKey, 3);
}

// A list longer than any skill reaches is read whole (what follows stays in place) and cut.
TEST(WorldRequests, AttacksReadBackWithTheTargetListCut) {
  // One main target is shared by every count, so only the extra list varies.
  TAttackTargetRec main{1, 5001, 30, 40};
  // The counts cover an empty list, a short one, one exactly at kMaxAttackTargets and one four
  // over it.
  for (size_t count : {size_t(0), size_t(3), size_t(kMaxAttackTargets), size_t(kMaxAttackTargets + 4)}) {
    SCOPED_TRACE(count);
    std::vector<TAttackTargetRec> targets;
    // Each target gets its own ID and position, so a dropped or reordered entry changes the
    // comparison.
    for (size_t i = 0; i < count; ++i) targets.push_back({1, int32_t(6000 + i), int32_t(i), 7});
    // Only the first kMaxAttackTargets entries are expected back; for kMaxAttackTargets + 4 the
    // last four are read and thrown away.
    std::vector<TAttackTargetRec> kept(targets.begin(), targets.begin() + std::min(count, size_t(kMaxAttackTargets)));
    EXPECT_EQ(ReadBack(TMsgGameAttackReq(2, main, targets), ReadAttackRequest), (TAttackRequest{2, main, kept}));
    // The skill request takes the same target list after its skill and level fields, and it is cut
    // the same way.
    EXPECT_EQ(ReadBack(TMsgGameSkillActiveReq(7101, 9, main, targets), ReadSkillActiveRequest),
              (TSkillActiveRequest{7101, 9, main, kept}));
  }
}

TEST(WorldRequests, ItemUseReadBackAsWritten) {
  EXPECT_EQ(ReadBack(TMsgObjectUseReq(88), ReadObjectUseRequest).ObjectID, 88);
  EXPECT_EQ(ReadBack(TMsgGameUseCoItemReq(39002), ReadUseCoItemRequest).ItemType, 39002);
  // 1 << 40 needs more than 32 bits, so the equip request must carry the item ID at 64 bits.
  EXPECT_EQ(ReadBack(TMsgGameEquipBeItemReq(1LL << 40), ReadBeItemRequest).ItemID, 1LL << 40);
  // A negative ID checks the strip request's field is signed.
  EXPECT_EQ(ReadBack(TMsgGameStripBeItemReq(-5), ReadBeItemRequest).ItemID, -5);
  EXPECT_EQ(ReadBack(TMsgGameTakeUpObjectReq(301), ReadEpisodeObjectRequest).ObjectID, 301);
  EXPECT_EQ(ReadBack(TMsgGamePushObjectReq(302), ReadEpisodeObjectRequest).ObjectID, 302);
  EXPECT_EQ(ReadBack(TMsgGameTakeDownObjectReq(12, 34), ReadTakeDownObjectRequest), (TTakeDownObjectRequest{12, 34}));
}

// The kind decides what follows; a slot off the bar is read no further, so a body that ends
// after it is no short body.
TEST(WorldRequests, QuickSlotSetReadsWhatTheKindCarries) {
  // Each case pairs the client's slot, kind and data with what the reader should return. In the
  // case with slot 0x104 only the low byte reaches the slot, and a consumable's data moves to the
  // last field. Kind 42 keeps its number but carries no data, and a slot of kQuickSlotBarSlots
  // leaves the kind unset.
  struct TCase {
    int32_t Slot, Kind;
    int64_t Data;
    TQuickSlotSetRequest Expected;
  } const cases[] = {
      {0, kQuickSlotEmpty, 0, {0, kQuickSlotEmpty, 0, 0}},
      {3, kQuickSlotEquipment, 1LL << 40, {3, kQuickSlotEquipment, 1LL << 40, 0}},
      {9, kQuickSlotStarEquipment, 77, {9, kQuickSlotStarEquipment, 77, 0}},
      {0x104, kQuickSlotConsumable, 39002, {4, kQuickSlotConsumable, 0, 39002}},
      {7, 42, 99, {7, 42, 0, 0}},
      {kQuickSlotBarSlots, kQuickSlotEquipment, 5, {kQuickSlotBarSlots, std::nullopt, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Slot);
    // RequestReader gives a reader on the request's body, past its ID.
    TPacketReader reader = RequestReader(TMsgGameQuickSlotSetReq(c.Slot, c.Kind, c.Data));
    EXPECT_EQ(ReadQuickSlotSetRequest(reader), c.Expected);
    // When the kind is read the body must be used up. When the slot is off the bar the reader
    // stops six bytes in, just past the 32-bit slot, and leaves kind and data unread.
    EXPECT_EQ(reader.Remaining(), c.Expected.Kind ? 0u : reader.Size() - 6);
  }
}

}  // namespace
