// The byte tests of the world's messages: one character made in code (Kiri, in field 90 with a
// helmet and a sword carrying a stone), the blocks of hers that many messages carry written by
// hand, and a table check that compares whole frames (length, ID, body) with hand-made ones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "support/expected_bytes.h"
#include "world/world_fixture.h"

// One row of a message table: the built message and the body it must have.
struct TFrameCase {
  std::string Name;
  IKelPacket Packet;
  uint16_t ID;
  TExpectedBytes Body;
};

class TPacketFixture : public TWorldFixture {
 protected:
  TPacketFixture() : Kiri(AddChara("霧島")) {
    Field90 = &AddField(90, 200, 200);
    Kiri.School = 2;
    Kiri.Sex = 2;
    Kiri.Face = 3;
    Kiri.Hair = 4;
    Kiri.Skin = 5;
    Kiri.Grade = 6;
    Kiri.TelNumber = 51234;
    Kiri.Taff = 123456789012;
    Kiri.SetNick("剣道部");
    Kiri.SetLevel(1);
    Kiri.SetTitleID(12);
    Kiri.SetTagType(3);
    Kiri.ShowPicket = true;
    Kiri.Contents = "よろしく";
    Kiri.SetDir({1, -1});
    Helmet = &Kiri.BeItemList[Kiri.BeItemList.Add(kHelmetA)];
    Sword = &Kiri.BeItemList[Kiri.BeItemList.Add(kSword)];
    Sword->ReinforceSlot.Set(0, kStone);
    EXPECT_TRUE(Kiri.DoEquipByIndex(0, false));
    EXPECT_TRUE(Kiri.DoEquipByIndex(1, false));
    Enter(Kiri, *Field90, 124, 165);
  }

  // Compares every row's whole frame with Int32 body length, Word ID and the expected body.
  static void ExpectFrames(const std::vector<TFrameCase>& cases) {
    for (const TFrameCase& c : cases) {
      SCOPED_TRACE(c.Name);
      ASSERT_TRUE(c.Packet);
      TExpectedBytes frame;
      frame.I32(int32_t(c.Body.Size())).U16(c.ID);
      std::vector<uint8_t> expected = frame.Bytes();
      expected.insert(expected.end(), c.Body.Bytes().begin(), c.Body.Bytes().end());
      auto f = c.Packet->Frame();
      EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.end()), expected);
    }
  }

  // Kiri's look, 356 bytes: helmet at position 6, sword with its stone at position 7.
  TExpectedBytes& DispInfo(TExpectedBytes& e) const {
    e.I32(Kiri.ID).I32(6).Text(u"霧島", 26).Fill(0xCC, 2).I32(2).Fill(0xCC, 4).I32(51234);
    e.I64(123456789012).I32(2).I32(3).I32(4).I32(5).Text(u"剣道部", 26).Fill(0xCC, 2).I32(1);
    for (int pos = 1; pos <= 9; ++pos) e.I32(pos == 6 ? kHelmetA : pos == 7 ? kSword : 0);
    e.Fill(0, 9 * 4);
    for (int pos = 1; pos <= 9; ++pos) {
      if (pos == 7)
        e.I32(kStone).Fill(0, 16);
      else
        e.Fill(0, 20);
    }
    return e;
  }

  // Kiri's name tag block, 88 bytes.
  static TExpectedBytes& EffectInfo(TExpectedBytes& e) {
    return e.I32(1).I32(3).I32(1).Text(u"よろしく", 74).Fill(0xCC, 2);
  }

  // Kiri's full play state: empty quick slots, no skills, no hot keys.
  TExpectedBytes& PlayInfo(TExpectedBytes& e) const {
    e.I32(Kiri.ID).Text(u"霧島", 26).I32(51234).U8(2).U16(2).I64(Kiri.ID).I32(0);
    e.I32(3).I32(4).I32(5).I32(1).U8(6).I32(0).I32(0).I64(123456789012).I64(0).I32(100000);
    e.I32(Kiri.BaseHP()).I32(Kiri.CurrentHP()).I32(Kiri.BaseAtk()).I32(Kiri.BaseDef()).I32(Kiri.BaseHit());
    e.I32(90).U16(124).U16(165).Fill(0, 10 * 4 + 10 * 8);
    e.I32(Kiri.Pow()).I32(Kiri.Speed()).I32(Kiri.Skill()).I32(Kiri.Luck()).I32(Kiri.MaxHP());
    e.I32(70000).I32(0).U8(0);
    for (int32_t v : {Kiri.Atk(), Kiri.Def(), Kiri.Hit(), Kiri.Evasion(), Kiri.Critical(), Kiri.AtkSpeed(),
                      Kiri.MovSpeed(), Kiri.CoolTime()})
      e.I32(v);
    e.I32(0).I32(Kiri.MaxExp()).Fill(0, 20);
    for (int block = 0; block < 2; ++block) e.I32(-2).I32(0x01FFFFFF).Fill(0, 24);
    e.I32(12).I32(0).F32(180.0f).F32(1.0f).I32(0x68000000).Text(u"剣道部", 26);
    for (int pos = 1; pos <= 9; ++pos) e.I64(pos == 6 ? Helmet->ID : pos == 7 ? Sword->ID : 0);
    e.Fill(0, 9 * 4);
    e.I32(1).I32(0).I32(20).I32(1).I32(0).I32(30).I32(1).I32(0).I32(30).I32(1).I32(0).I32(50);
    return e.I32(0).U16(0).Fill(0, 36 * 4);
  }

  TChara& Kiri;
  TField* Field90 = nullptr;
  TBeItem* Helmet = nullptr;
  TBeItem* Sword = nullptr;
};
