// The character and account blocks that many messages carry, byte by byte for one character
// against buffers made by hand.
#include "protocol/messages/chara_records.h"

#include <gtest/gtest.h>

#include "data/skill_data.h"
#include "protocol/messages/account_records.h"
#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

// Kiri of the packet fixture: level 1, school 2, wearing a helmet (position 6) and a sword with a
// stone in its first slot (position 7), in field 90 at (124, 165).
class CharaRecords : public TPacketFixture {
 protected:
  // Builds a scratch packet with ID 1, lets the writer fill it and keeps only the body bytes, so
  // each record is compared on its own, without a frame header.
  static std::vector<uint8_t> Written(const std::function<void(TKelPacket&)>& write) {
    TKelPacket p(1);
    write(p);
    return BodyBytes(p);
  }
};

// The size is traced by hand: 4+4+26+2+4+4+4+8 = 56, then four Int32s, 26 name bytes, 2 gap bytes
// and an Int32 bring it to 104. Two nine-entry Int32 arrays add 72, making 176, and nine 20-byte
// slot groups add 180, for 356.
TEST_F(CharaRecords, DisplayRecordIs356BytesWithZeroesForEmptyPositions) {
  TExpectedBytes e;
  // The values after the ID follow the fixture's settings: grade 6, the name padded to 26 bytes,
  // TelNumber 51234 and Taff written as an Int64.
  e.I32(Kiri.ID).I32(6).Text(u"霧島", 26).Fill(0xCC, 2).I32(2).Fill(0xCC, 4).I32(51234).I64(123456789012);
  e.I32(2).I32(3).I32(4).I32(5).Text(u"剣道部", 26).Fill(0xCC, 2).I32(1);
  // One item type per position 1 to 9; only the helmet's 6 and the sword's 7 are non-zero.
  for (int pos = 1; pos <= 9; ++pos) e.I32(pos == 6 ? kHelmetA : pos == 7 ? kSword : 0);
  for (int pos = 1; pos <= 9; ++pos) e.I32(0);
  // Each position has five Int32 reinforcement values, 20 bytes. The sword's stone was set in slot
  // 0, so it is the first of position 7's five.
  for (int pos = 1; pos <= 9; ++pos) {
    if (pos == 7)
      e.I32(kStone).I32(0).I32(0).I32(0).I32(0);
    else
      e.Fill(0, 20);
  }
  // Checks the hand-made buffer's own length first, so a miscounted expectation fails here and not
  // as a confusing byte mismatch.
  ASSERT_EQ(e.Size(), 356u);
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteCharDispInfo(p, DispInfoOf(Kiri)); }), e.Bytes());

  // An account with no character gives 356 zero bytes, and even the gaps that hold 0xCC for Kiri
  // are zero.
  TChara& none = DB->Add("nochara", "pw");
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteCharDispInfo(p, DispInfoOf(none)); }), std::vector<uint8_t>(356, 0));
}

// The card is 4+26+1+1+2+2+4+4 = 44 bytes and the brief record is 4+66+2+4 = 76.
TEST_F(CharaRecords, PlayerCardAndBriefCard) {
  // The first Word after the two bytes is 1 while the sword is equipped.
  auto pc = TExpectedBytes().I32(Kiri.ID).Text(u"霧島", 26).U8(2).U8(6).U16(1).U16(0).I32(51234).I32(0);
  ASSERT_EQ(pc.Size(), 44u);
  EXPECT_EQ(Written([&](TKelPacket& p) { WritePCInfo(p, PCInfoOf(Kiri)); }), pc.Bytes());

  auto brief = TExpectedBytes().I32(Kiri.ID).Text(u"霧島", 66).Fill(0xCC, 2).I32(51234);
  ASSERT_EQ(brief.Size(), 76u);
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteCharBriefInfo(p, BriefInfoOf(Kiri)); }), brief.Bytes());

  // Without a weapon the card's weapon type is 0.
  Kiri.DoStrip(Sword->ID, false);
  // Bytes 32 and 33 are that Word (4+26+1+1 = 32), read little-endian; after the strip it drops
  // from 1 to 0.
  auto card = Written([&](TKelPacket& p) { WritePCInfo(p, PCInfoOf(Kiri)); });
  EXPECT_EQ(card[32] | card[33] << 8, 0);
}

// Compared with the fixture's PlayInfo, every field set below changes only its own spot in the
// record, which shows where each one goes.
TEST_F(CharaRecords, PlayStateCarriesEverySlotSkillAndHotKey) {
  Kiri.ShopPoint = 777;
  Kiri.Exp = 5;
  Kiri.SkillPoint = 2;
  Kiri.GaugeCurrent = 100;
  Kiri.ChargePoint = 1;
  Kiri.DexLevel[2] = 3;
  Kiri.DexExp[2] = 12;
  Kiri.SetTitleID(0);
  Kiri.QuickSlots[0] = {2, Sword->ID, 0, 0};
  Kiri.QuickSlots[1] = {3, 0, 10005, 0};
  // Slot 9 holds a full 64-bit value, so the test can see that all eight bytes are kept.
  Kiri.QuickSlots[9] = {105, 0x0102030405060708, 0, 0};
  TSkillDesc2Data skill;
  skill.ItemType = 4242;
  Kiri.SkillList = {&skill};
  Kiri.SkillHotKey[1][8] = 99;

  TExpectedBytes e;
  e.I32(Kiri.ID).Text(u"霧島", 26).I32(51234).U8(2).U16(2).I64(Kiri.ID).I32(0);
  // 777 is ShopPoint, where the fixture's record shows 100000.
  e.I32(3).I32(4).I32(5).I32(1).U8(6).I32(0).I32(0).I64(123456789012).I64(0).I32(777);
  e.I32(Kiri.BaseHP()).I32(Kiri.CurrentHP()).I32(Kiri.BaseAtk()).I32(Kiri.BaseDef()).I32(Kiri.BaseHit());
  e.I32(90).U16(124).U16(165);
  // The quick slots come as two columns. First come the ten kinds as Int32: 2, 3, seven zeros and
  // 105.
  e.I32(2).I32(3);
  for (int i = 2; i < 9; ++i) e.I32(0);
  e.I32(105);
  // Then comes one 64-bit value per slot. Slot 0 gives the sword's ID, and slot 1 gives its 10005
  // widened to eight bytes (Int32 10005, then Int32 0).
  e.I64(Sword->ID).I32(10005).I32(0);
  e.Fill(0, 7 * 8);
  e.I64(0x0102030405060708);
  e.I32(Kiri.Pow()).I32(Kiri.Speed()).I32(Kiri.Skill()).I32(Kiri.Luck()).I32(Kiri.MaxHP());
  // Gauge maximum 70000, GaugeCurrent 100 and ChargePoint 1 as a single byte.
  e.I32(70000).I32(100).U8(1);
  for (int32_t v : {Kiri.Atk(), Kiri.Def(), Kiri.Hit(), Kiri.Evasion(), Kiri.Critical(), Kiri.AtkSpeed(),
                    Kiri.MovSpeed(), Kiri.CoolTime()})
    e.I32(v);
  e.I32(5).I32(8).Fill(0, 20);
  for (int block = 0; block < 2; ++block) e.I32(-2).I32(0x01FFFFFF).Fill(0, 24);
  // The leading 0 is the title, cleared above; the fixture writes 12 here.
  e.I32(0).I32(0).F32(180.0f).F32(1.0f).I32(0x68000000).Text(u"剣道部", 26);
  for (int pos = 1; pos <= 9; ++pos) e.I64(pos == 6 ? Helmet->ID : pos == 7 ? Sword->ID : 0);
  for (int pos = 1; pos <= 9; ++pos) e.I32(0);
  // One triple per weapon type: level, experience and the table entry. The second triple now
  // carries DexLevel[2] = 3 and DexExp[2] = 12.
  e.I32(1).I32(0).I32(20).I32(3).I32(12).I32(30).I32(1).I32(0).I32(30).I32(1).I32(0).I32(50);
  // SkillPoint 2, then a Word count of one skill and that skill's ItemType 4242.
  e.I32(2).U16(1).I32(4242);
  // The hot keys form 4 pages of 9 Int32s. Entry [1][8] is the 18th of 36 and is the only non-zero
  // one.
  for (int page = 0; page < 4; ++page)
    for (int key = 0; key < 9; ++key) e.I32(page == 1 && key == 8 ? 99 : 0);
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteCharPlayInfo(p, PlayInfoOf(Kiri)); }), e.Bytes());
}

// The account name always leads in 50 bytes, followed by the flags. Each flag bit adds one part in
// bit order: 0x01 is 34 zero bytes, 0x02 the name in 26, 0x04 and 0x08 one byte each, 0x10 one
// byte, and 0x20 field and cell.
TEST_F(CharaRecords, AccountLineHasOnlyTheFlaggedPartsAndNeverThePassword) {
  Kiri.Denied = true;
  Kiri.SetAuthType(TAuthType::atGM);
  // Builds the fixed head that every case shares: the account name in 50 bytes and the flags
  // actually written.
  auto head = [&](int32_t flag) { return TExpectedBytes().Text(u"acc_霧島", 50).I32(flag); };
  // Flags 0 write the head and nothing else.
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteAccountInfo(p, 0, AccountInfoOf(Kiri)); }), head(0).Bytes());
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteAccountInfo(p, 0x3F | 0x80, AccountInfoOf(Kiri)); }),
            head(0x3F).Fill(0, 34).Text(u"霧島", 26).U8(1).U8(2).U8(0).I32(90).U16(124).U16(165).Bytes());
  // Bits above the record's parts are dropped from the flags and add nothing, whatever the account.
  Kiri.Damaged = true;
  // 0x40 is dropped from the written flags, and the 0x04 byte still reads 1 after Damaged is set.
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteAccountInfo(p, 0x04 | 0x40, AccountInfoOf(Kiri)); }), head(0x04).U8(1).Bytes());
  // Non-adjacent bits still keep bit order: the name for 0x02 comes before the single byte for
  // 0x08.
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteAccountInfo(p, 0x02 | 0x08, AccountInfoOf(Kiri)); }),
            head(0x0A).Text(u"霧島", 26).U8(2).Bytes());
  // Even with a password of "secret", the 0x01 part is all zeros. With no character the 0x02 name
  // part is 26 zeros, and the account name "nochara" fills the head.
  TChara& none = DB->Add("nochara", "secret");
  EXPECT_EQ(Written([&](TKelPacket& p) { WriteAccountInfo(p, 0x03, AccountInfoOf(none)); }),
            TExpectedBytes().Text(u"nochara", 50).I32(3).Fill(0, 34).Fill(0, 26).Bytes());
}

}  // namespace
