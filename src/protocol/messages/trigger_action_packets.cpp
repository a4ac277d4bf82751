/*
 * Builds 31068 trigger-action messages. Each static builder picks a kind and a list of Int32
 * fields. The constructor writes the kind, then the fields in order, then pads the body with 0xCC
 * up to 76 bytes. All sound builders use kind 39. CreateSE and CreateBGM without a sound ID fill
 * in the client's flag and fixed play and loop values through CreateSound.
 */
#include "protocol/messages/trigger_action_packets.h"

#include "protocol/message_ids.h"


namespace {
constexpr size_t kBodySize = 76;
constexpr int32_t kBgmFlag = 0x34618956;  // the client's flag for background music
constexpr int32_t kSeFlag = 601;          // the client's flag for a sound effect
}  // namespace

TMsgGameTriggerActionNtf::TMsgGameTriggerActionNtf(int32_t kind,
                                                   std::initializer_list<int32_t> fields)
    : TKelPacket(idTMsgGameTriggerActionNtf) {
  WriteInt32(kind);
  for (int32_t value : fields) WriteInt32(value);
  // BodySize holds what has been written so far. CreateObject writes 4 + 12×4 = 52 bytes, so 24
  // bytes of 0xCC follow; a kind with no fields gets 72.
  FillBuffer(0xCC, int(kBodySize - BodySize()));
}

IKelPacket TMsgGameTriggerActionNtf::CreateObject(const TEpisodeObjectInfo& o) {
  // The fields follow the client's order. The constant 1 and the two zeros are written as they
  // stand and are not taken from the object.
  return MakePacket<TMsgGameTriggerActionNtf>(
      0, std::initializer_list<int32_t>{o.ShellID, 1, o.ObjectID, o.ActionType, 0, o.HasHP, o.CurrentHp,
                                        o.MaxHp, 0, o.CellX, o.CellY, o.Dir});
}

IKelPacket TMsgGameTriggerActionNtf::CreateRemoveMob(int32_t mobID) {
  // Two fields: a fixed 1, then the mob ID.
  return MakePacket<TMsgGameTriggerActionNtf>(3, std::initializer_list<int32_t>{1, mobID});
}

IKelPacket TMsgGameTriggerActionNtf::CreateWarpGate(const TWarpGateInfo& g) {
  return MakePacket<TMsgGameTriggerActionNtf>(
      10, std::initializer_list<int32_t>{g.ID, g.X, g.Y, g.Shell, g.ClientID, g.Dir,
                                         g.DestFieldID});
}

IKelPacket TMsgGameTriggerActionNtf::CreateRemoveWarpGate(int32_t gateID) {
  return MakePacket<TMsgGameTriggerActionNtf>(11, std::initializer_list<int32_t>{gateID});
}

IKelPacket TMsgGameTriggerActionNtf::CreateRemoveTimer(int32_t timerID) {
  return MakePacket<TMsgGameTriggerActionNtf>(24, std::initializer_list<int32_t>{timerID});
}

IKelPacket TMsgGameTriggerActionNtf::CreateEpisodeClear() {
  return MakePacket<TMsgGameTriggerActionNtf>(25, std::initializer_list<int32_t>{});
}

IKelPacket TMsgGameTriggerActionNtf::CreateEpisodeFail() {
  return MakePacket<TMsgGameTriggerActionNtf>(26, std::initializer_list<int32_t>{});
}

IKelPacket TMsgGameTriggerActionNtf::CreateMovie(int32_t movieID, int32_t waitTime) {
  return MakePacket<TMsgGameTriggerActionNtf>(37,
                                              std::initializer_list<int32_t>{1, movieID, waitTime});
}

IKelPacket TMsgGameTriggerActionNtf::CreateSound(int32_t flag, int32_t num, bool isPlay,
                                                 int32_t loopCount) {
  // isPlay becomes a 0 or 1 Int32 in the third field.
  return MakePacket<TMsgGameTriggerActionNtf>(
      39, std::initializer_list<int32_t>{flag, num, isPlay ? 1 : 0, loopCount});
}

IKelPacket TMsgGameTriggerActionNtf::CreateSE(int32_t seNo) {
  // A sound effect goes out with isPlay 0 and loop count 1.
  return CreateSound(kSeFlag, seNo, false, 1);
}

IKelPacket TMsgGameTriggerActionNtf::CreateBGM(int32_t bgmNo) {
  // Background music goes out with isPlay 1 and loop count 0.
  return CreateSound(kBgmFlag, bgmNo, true, 0);
}

IKelPacket TMsgGameTriggerActionNtf::CreateSE(int32_t soundID, int32_t seNo, int32_t playCount) {
  // Same layout as CreateSound, with the caller's sound ID in place of the flag. The third field
  // is fixed at 0, and playCount takes the loop-count slot.
  return MakePacket<TMsgGameTriggerActionNtf>(39, std::initializer_list<int32_t>{soundID, seNo, 0, playCount});
}

IKelPacket TMsgGameTriggerActionNtf::CreateBGM(int32_t soundID, int32_t bgmNo) {
  // Matches what CreateBGM(bgmNo) writes, except that the caller's sound ID replaces the flag.
  return MakePacket<TMsgGameTriggerActionNtf>(39, std::initializer_list<int32_t>{soundID, bgmNo, 1, 0});
}
