// Item notices about a character (use, potions, dance items, equipping and taking off, star
// items, the name tag background), whole frames against buffers written from their layouts.
#include "protocol/messages/item_packets.h"

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class ItemPackets : public TPacketFixture {};

// Every row echoes its arguments in argument order. Result codes such as 10013 still carry the ID
// and type.
TEST_F(ItemPackets, ItemNoticesMatchTheirLayouts) {
  auto row = std::make_unique<TStarItemData>();
  row->ItemType = 5501;
  AddRow(Items.StarItems, std::move(row));
  // The stone sits in reinforcement slot 1, so the star answer writes an Int32 0 before it and 12
  // zero bytes after it.
  TStarBeItem& star = Kiri.StarBeItemList[Kiri.StarBeItemList.Add(5501, 1)];
  star.ReinforceSlot.Set(1, kStone);

  // The equip answer carries the sword's five reinforcement values, while the strip answer ends at
  // the type. The potion's Word is followed by two gap bytes before the float.
  ExpectFrames({
      {"consumable used", MakePacket<TMsgGameUseCoItemAns>(Kiri.ID, 1, 10005, 6), 31017,
       TExpectedBytes().I32(Kiri.ID).I32(1).I32(10005).I32(6)},
      {"potion", MakePacket<TMsgGameGeneralPotionNtf>(300, 60.0f), 21006,
       TExpectedBytes().U16(300).Fill(0xCC, 2).F32(60.0f)},
      {"dance item", MakePacket<TMsgVMachineUseDanceItemNtf>(Kiri.ID, 10001), 42009,
       TExpectedBytes().I32(Kiri.ID).I32(10001)},
      {"equipped", MakePacket<TMsgGameEquipBeItemAns>(Kiri.ID, EquipItemInfoOf(*Sword)), 31045,
       TExpectedBytes().I32(1).I32(Kiri.ID).I64(Sword->ID).I32(kSword).I32(kStone).Fill(0, 16)},
      {"taken off", MakePacket<TMsgGameStripBeItemAns>(Kiri.ID, EquipItemInfoOf(*Helmet)), 31047,
       TExpectedBytes().I32(1).I32(Kiri.ID).I64(Helmet->ID).I32(kHelmetA)},
      {"star item equipped", MakePacket<TMsgGameEquipByulBeItemAns>(0, Kiri.ID, EquipItemInfoOf(star)), 21094,
       TExpectedBytes().I32(0).I32(Kiri.ID).I64(star.ID).I32(5501).I32(0).I32(kStone).Fill(0, 12)},
      {"star item not found", MakePacket<TMsgGameStripByulBeItemAns>(10013, Kiri.ID, EquipItemInfoOf(star)), 21096,
       TExpectedBytes().I32(10013).I32(Kiri.ID).I64(star.ID).I32(5501)},
      {"name tag background", MakePacket<TMsgGameIdTagBackgroundChangeNtf>(Kiri.ID, Kiri.TagType()), 21085,
       TExpectedBytes().I32(Kiri.ID).I32(3)},
  });
}

}  // namespace
