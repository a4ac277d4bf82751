// The trigger action in each of its kinds: the kind, its fields, and 0xCC up to a 76-byte body.
#include "protocol/messages/trigger_action_packets.h"

#include "world/chara/wire_records.h"
#include "world/field/episode_object.h"
#include "world/field/warp_gate.h"
#include "world/messages/packet_fixture.h"

namespace {

class TriggerActionPackets : public TPacketFixture {};

// Kind and fields as Int32, then the padding that makes the body 76 bytes.
TExpectedBytes Trigger(std::initializer_list<int32_t> values) {
  TExpectedBytes e;
  for (int32_t v : values) e.I32(v);
  // The fill tops the written values up to 76 bytes. For example, the 13 object values take 52
  // bytes and get 24 of 0xCC, and the single clear value takes 4 bytes and gets 72.
  return e.Fill(0xCC, 76 - e.Size());
}

TEST_F(TriggerActionPackets, EveryKindIsPaddedTo76Bytes) {
  TEpisodeObject box;
  box.ShellID = 501;
  box.ObjectID = 9;
  box.ActionType = 2;
  box.Value24 = 77;  // not sent: the client reads 0 there
  box.HasHP = 1;
  box.CurrentHp = 40;
  box.MaxHp = 50;
  // Like Value24, this value never reaches the frame: the slot after MaxHp is expected as 0.
  box.Value28 = 88;
  box.X = 10.5f;   // half away from zero: 11
  box.Y = -2.5f;   // -3
  box.Dir = 3;
  // The gate goes out as ID, X, Y, Shell, ClientID, Dir and DestFieldID; DestX is set but has no
  // slot in the expected body.
  TWarpGate gate;
  gate.ID = 4;
  gate.X = 100;
  gate.Y = 120;
  gate.Shell = 12;
  gate.ClientID = 1004;
  gate.Dir = 1;
  gate.DestFieldID = 91;
  gate.DestX = 5;

  // Every kind shares ID 31068 and starts with its kind number. The bool of CreateSound becomes
  // Int32 1. The one-argument CreateSE and CreateBGM supply their own first value and end in 0, 1
  // for effects and 1, 0 for music. The named overloads take that first value from their first
  // argument.
  ExpectFrames({
      {"object", TMsgGameTriggerActionNtf::CreateObject(EpisodeObjectInfoOf(box)), 31068,
       Trigger({0, 501, 1, 9, 2, 0, 1, 40, 50, 0, 11, -3, 3})},
      {"remove monster", TMsgGameTriggerActionNtf::CreateRemoveMob(8001), 31068, Trigger({3, 1, 8001})},
      {"warp gate", TMsgGameTriggerActionNtf::CreateWarpGate(WarpGateInfoOf(gate)), 31068,
       Trigger({10, 4, 100, 120, 12, 1004, 1, 91})},
      {"remove warp gate", TMsgGameTriggerActionNtf::CreateRemoveWarpGate(4), 31068, Trigger({11, 4})},
      {"remove timer", TMsgGameTriggerActionNtf::CreateRemoveTimer(2), 31068, Trigger({24, 2})},
      {"episode cleared", TMsgGameTriggerActionNtf::CreateEpisodeClear(), 31068, Trigger({25})},
      {"episode failed", TMsgGameTriggerActionNtf::CreateEpisodeFail(), 31068, Trigger({26})},
      {"movie", TMsgGameTriggerActionNtf::CreateMovie(6, 1500), 31068, Trigger({37, 1, 6, 1500})},
      {"sound", TMsgGameTriggerActionNtf::CreateSound(5, 6, true, 2), 31068, Trigger({39, 5, 6, 1, 2})},
      {"sound effect", TMsgGameTriggerActionNtf::CreateSE(14), 31068, Trigger({39, 601, 14, 0, 1})},
      {"music", TMsgGameTriggerActionNtf::CreateBGM(3), 31068, Trigger({39, 878807382, 3, 1, 0})},
      {"named sound effect", TMsgGameTriggerActionNtf::CreateSE(600, 5016, 1), 31068, Trigger({39, 600, 5016, 0, 1})},
      {"named music", TMsgGameTriggerActionNtf::CreateBGM(700, 5), 31068, Trigger({39, 700, 5, 1, 0})},
  });
}

}  // namespace
