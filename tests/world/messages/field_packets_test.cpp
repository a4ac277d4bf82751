// The messages the world sends about characters in a field: appearing and leaving, speeds,
// status values, the field to load, warps and the weapon frame question; whole frames against
// buffers written from their layouts.
#include "protocol/messages/field_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class FieldPackets : public TPacketFixture {
 protected:
  // Kiri as another client sees her: look, cell, state, facing, title, weapon, name tag.
  TExpectedBytes OtherCharInfo(int32_t state) const {
    TExpectedBytes e;
    // Only the state Int32 differs between the two appear rows.
    DispInfo(e.I32(Kiri.ID)).U16(124).U16(165).I32(state).I32(1).I32(-1).I32(0).I32(0);
    // Title 12, then the sword's type and a 0, then the name tag block.
    return EffectInfo(e.I32(12).I32(kSword).I32(0));
  }
};

TEST_F(FieldPackets, AppearDisappearSpeedsAndStatusMatchTheirLayouts) {
  // Built while Kiri stands; the true flag writes state 2 whatever her state is.
  auto appearWalking = MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(Kiri), true);
  Kiri.SetState(6);
  // With the flag false, the notice carries her own state, 6.
  auto appearSitting = MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(Kiri), false);
  // Both speed floats are expected to equal this one value.
  float speed = Kiri.AtkSpeedF();
  ASSERT_GT(speed, 1.0f);

  TExpectedBytes state;
  // The state byte and a gap byte come first. Level and the five stats follow as Words, truncated
  // to 16 bits, then a gap of 2.
  state.U8(6).Fill(0xCC, 1).U16(1).U16(uint16_t(Kiri.MaxHP())).U16(uint16_t(Kiri.Pow()));
  state.U16(uint16_t(Kiri.Speed())).U16(uint16_t(Kiri.Skill())).U16(uint16_t(Kiri.Luck())).Fill(0xCC, 2);
  // Critical comes last here, unlike in the play state, where it is fifth.
  for (int32_t v : {Kiri.Atk(), Kiri.Def(), Kiri.Hit(), Kiri.Evasion(), Kiri.AtkSpeed(), Kiri.MovSpeed(),
                    Kiri.CoolTime(), Kiri.Critical()})
    state.I32(v);
  // 1+1+2+5×2+2 = 16 bytes of small fields plus 8 Int32s gives 48.
  ASSERT_EQ(state.Size(), 48u);

  ExpectFrames({
      {"appear after a move (state 2)", appearWalking, 31048, OtherCharInfo(2)},
      {"appear with the posture", appearSitting, 31048, OtherCharInfo(6)},
      {"disappear out of range", MakePacket<TMsgGameOtherCharDisappearNtf>(Kiri.ID, true), 31049,
       TExpectedBytes().I32(Kiri.ID).I32(3)},
      {"disappear otherwise", MakePacket<TMsgGameOtherCharDisappearNtf>(Kiri.ID, false), 31049,
       TExpectedBytes().I32(Kiri.ID).I32(1)},
      {"attack and move speed", MakePacket<TMsgGameAtkMovChangeNtf>(Kiri.ID, Kiri.AtkSpeedF(), Kiri.MoveSpeedF()), 31135,
       TExpectedBytes().I32(Kiri.ID).F32(speed).F32(speed)},
      {"status values", MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(Kiri)), 21007, state},
  });
}

TEST_F(FieldPackets, FieldToLoadAndWarpFollowThePlaceAndTheHuntingFlag) {
  // The last argument marks the field as a hunting field; its row gets hunting field ID 7.
  TField& hunt = AddField(120, 40, 40, true);
  FieldRows.back()->HuntFieldID = 7;

  // Built before the move, so both of these carry field 90 and Kiri's fixture cell.
  auto normal = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(Kiri), FieldLoadPlaceOf(Kiri));
  auto warp = MakePacket<TMsgGameWarpAns>(FieldPlaceOf(Kiri));
  // The move takes effect at once, as the assert shows; the next two messages see field 120 at (5,
  // 6).
  Kiri.StartMoveToField(120, 5, 6, TMoveMethod::mmNormal);
  ASSERT_EQ(Kiri.Field, &hunt);
  // A hunting field writes its flag 1 and ID 7 where a plain field writes 0 and 4 gap bytes.
  auto hunting = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(Kiri), FieldLoadPlaceOf(Kiri));
  auto huntWarp = MakePacket<TMsgGameWarpAns>(FieldPlaceOf(Kiri));
  // Only the kind changes, to 2; the field and cell stay those of field 120.
  Kiri.SetFieldState(TFieldState::fsEpisode);
  auto episode = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(Kiri), FieldLoadPlaceOf(Kiri));
  // A room's field comes from the wait room (none here: 0), never from the field left behind.
  Kiri.SetFieldState(TFieldState::fsRoom);
  auto room = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(Kiri), FieldLoadPlaceOf(Kiri));
  Kiri.SetFieldState(TFieldState::fsNone);
  // With no field state the message has no body, so it has no row in the table.
  TMsgGameFieldLoadingStartNtf nowhere(FieldLoadKindOf(Kiri), FieldLoadPlaceOf(Kiri));
  EXPECT_FALSE(nowhere.HasBody());

  ExpectFrames({
      {"load a field", normal, 31066, TExpectedBytes().I32(1).I32(90).U16(124).U16(165).I32(0).Fill(0xCC, 4)},
      {"load a hunting field", hunting, 31066, TExpectedBytes().I32(1).I32(120).U16(5).U16(6).I32(1).I32(7)},
      {"load an episode field", episode, 31066, TExpectedBytes().I32(2).I32(120).U16(5).U16(6).I32(0).Fill(0xCC, 4)},
      {"load a wait room", room, 31066, TExpectedBytes().I32(3).I32(0).U16(19).U16(21).I32(0).Fill(0xCC, 4)},
      {"warp", warp, 31078, TExpectedBytes().I32(1).I32(90).U16(124).U16(165).I32(0).Fill(0xCC, 4)},
      {"warp to a hunting field", huntWarp, 31078, TExpectedBytes().I32(1).I32(120).U16(5).U16(6).I32(1).I32(7)},
  });
}

// Equipment and star items get different high bytes OR'd onto their type in the weapon question,
// each followed by the 64-bit ID.
TEST_F(FieldPackets, WeaponQuestionAndRevivalAnswer) {
  auto scarf = std::make_unique<TStarItemData>();
  scarf->ItemType = 5501;
  AddRow(Items.StarItems, std::move(scarf));
  TStarBeItem& star = Kiri.StarBeItemList[Kiri.StarBeItemList.Add(5501, 1)];
  // Set so the revival answer's last Int32 reads 17.
  Kiri.SetCurrentHP(17);

  ExpectFrames({
      {"weapon frame of equipment", MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(*Sword)), 21107,
       TExpectedBytes().I32(0x02000000 | kSword).I64(Sword->ID)},
      {"weapon frame of a star item", MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(star)), 21107,
       TExpectedBytes().I32(0x69000000 | 5501).I64(star.ID)},
      {"revival at the start point", MakePacket<TMsgGameRevivalCharStartPointAns>(Kiri.ID, FieldIDOf(Kiri.Field), Kiri.Point(), Kiri.CurrentHP()), 31052,
       TExpectedBytes().I32(1).I32(Kiri.ID).I32(90).U16(124).U16(165).I32(17)},
  });
}

}  // namespace
