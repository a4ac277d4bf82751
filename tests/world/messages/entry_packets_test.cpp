// The messages of entering the school service and loading a field, whole frames against
// buffers written from their layouts.
#include "protocol/messages/entry_packets.h"

#include "protocol/messages/time_messages.h"
#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class EntryPackets : public TPacketFixture {};

// The promotion block is fixed: the ID, two Word-plus-18-byte groups, fourteen rates, and a Word
// count 6 followed by six (code, 10000, -1) triples. It ends with two zero Int32s.
TEST_F(EntryPackets, EveryEntryMessageMatchesItsLayout) {
  TExpectedBytes promote;
  promote.I32(Kiri.ID).U16(9).Fill(0, 18).U16(2).Fill(0, 18);
  for (int32_t rate : {95, 90, 85, 80, 75, 70, 66, 62, 58, 54, 50, 45, 0, 80}) promote.I32(rate);
  promote.U16(6);
  for (int32_t code : {33, 44, 34, 31, 71, 56}) promote.I32(code).I32(10000).I32(-1);
  promote.I32(0).I32(0);

  // Set only so the interval notice has a known value to echo.
  Kiri.MoveInterval = 350;
  // Without a field, the done notice's four bytes are 0xCC rather than zero. The clock notice
  // writes 0xFFFFFFF0 as the same four bytes an Int32 would have.
  ExpectFrames({
      {"enter", MakePacket<TMsgEnterScsNtf>(), 21010, {}},
      {"leave", MakePacket<TMsgLeaveScsNtf>(), 21011, {}},
      // 10.1.2.3 as the client reads it: the bytes in the order of the dotted text.
      {"goto server", MakePacket<TMsgGotoSvrNtf>(0x0302010A, 10003), 21008,
       TExpectedBytes().U8(10).U8(1).U8(2).U8(3).U16(10003).Fill(0xCC, 2)},
      {"promotion block", MakePacket<TMsgGamePromoteInfoNtf>(Kiri.ID), 31154, promote},
      {"move interval", MakePacket<TMsgGameMoveIntervalNtf>(Kiri.MoveInterval), 31188, TExpectedBytes().I32(350)},
      {"field info done in a field", MakePacket<TMsgGameFieldInfoDoneNtf>(Field90->ID()), 31062,
       TExpectedBytes().I32(90)},
      {"field info done without field", MakePacket<TMsgGameFieldInfoDoneNtf>(std::nullopt), 31062,
       TExpectedBytes().Fill(0xCC, 4)},
      {"school", MakePacket<TMsgGameSchoolInfoNtf>(2), 21092, TExpectedBytes().I32(2)},
      {"warp result", MakePacket<TMsgGameWarpResultNtf>(FieldIDOf(Kiri.Field), Kiri.Point()), 31080, TExpectedBytes().I32(90).U16(124).U16(165)},
      {"revival at school", MakePacket<TMsgGameRevivalCharSchoolAns>(1), 31056, TExpectedBytes().I32(1)},
      {"position correction", MakePacket<TMsgGamePosCorrectNtf>(Kiri.ID, Kiri.Point()), 31007,
       TExpectedBytes().I32(Kiri.ID).I32(3).U16(124).U16(165)},
      {"server clock wraps as unsigned", MakePacket<TMsgTimeNtf>(0xFFFFFFF0u), 20006,
       TExpectedBytes().I32(int32_t(0xFFFFFFF0u))},
  });
}

// After a leading 1 and the play state, each inventory is a Word count followed by its entries,
// and the fixed tail follows.
TEST_F(EntryPackets, CharacterStateListsEveryInventoryThenTheFixedTail) {
  Kiri.CoItemList.IncItem(10005, 7);
  Kiri.EnItemList.IncItem(kCrystal, 2);
  auto scarf = std::make_unique<TStarItemData>();
  scarf->ItemType = 5501;
  scarf->Day = 3;
  AddRow(Items.StarItems, std::move(scarf));
  // Add returns an index into the list; the reference is taken from it to set the extra time and
  // the stone.
  TStarBeItem& star = Kiri.StarBeItemList[Kiri.StarBeItemList.Add(5501, 1)];
  star.AdditionalTime = 60;
  star.ReinforceSlot.Set(4, kStone);

  // Equipment entries are a 64-bit ID, a type and five reinforcement Int32s. Consumable and
  // enchant entries are a type and a count, each list followed by a Word 0.
  TExpectedBytes e;
  PlayInfo(e.I32(1));
  e.U16(2).I64(Helmet->ID).I32(kHelmetA).Fill(0, 20);
  e.I64(Sword->ID).I32(kSword).I32(kStone).Fill(0, 16);
  e.U16(1).I32(10005).I32(7).U16(0);
  e.U16(1).I32(kCrystal).I32(2).U16(0);
  // A star piece not yet in use: its whole lifetime remains.
  e.U16(1).I64(star.ID).I32(5501).I32(1).I32(0).I32(3 * 86400 + 60).Fill(0, 16).I32(kStone);
  // Seven fixed code pairs, then 36 zero bytes, the name tag block and four closing Int32s.
  e.U16(7);
  for (int32_t code : {4200, 4210, 6201, 6202, 6203, 6204, 6205}) e.I32(code).I32(2002191);
  e.Fill(0, 9 * 4);
  EffectInfo(e).I32(5).I32(0).I32(1).I32(-1);
  ExpectFrames({{"own state", MakePacket<TMsgGameCharInfoNtf>(PlayInfoOf(Kiri), InventoryOf(Kiri), EffectInfoOf(Kiri), Kiri.Dir()), 31058, e}});
}

}  // namespace
