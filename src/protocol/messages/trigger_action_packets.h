// 31068 TMsgGameTriggerActionNtf: the client's trigger action, a 76-byte body whose first Int32
// is the kind; each builder writes one kind and pads with 0xCC. Built from plain values,
// immutable afterwards.
#pragma once

#include <initializer_list>

#include "protocol/kel_packet.h"

// What the object-creation action shows of an episode object.
struct TEpisodeObjectInfo {
  int32_t ShellID = 0;
  int32_t ObjectID = 0;
  int32_t ActionType = 0;
  int32_t HasHP = 0;
  int32_t CurrentHp = 0;
  int32_t MaxHp = 0;
  int32_t CellX = 0, CellY = 0;
  int32_t Dir = 0;
};

// What the gate-creation action shows of a warp gate.
struct TWarpGateInfo {
  int32_t ID = 0;
  int32_t X = 0, Y = 0;
  int32_t Shell = 0;
  int32_t ClientID = 0;
  int32_t Dir = 0;
  int32_t DestFieldID = 0;
};

class TMsgGameTriggerActionNtf : public TKelPacket {
 public:
  static IKelPacket CreateObject(const TEpisodeObjectInfo& object);
  static IKelPacket CreateRemoveMob(int32_t mobID);
  static IKelPacket CreateWarpGate(const TWarpGateInfo& gate);
  static IKelPacket CreateRemoveWarpGate(int32_t gateID);
  static IKelPacket CreateRemoveTimer(int32_t timerID);
  static IKelPacket CreateEpisodeClear();
  static IKelPacket CreateEpisodeFail();
  static IKelPacket CreateMovie(int32_t movieID, int32_t waitTime);
  static IKelPacket CreateSound(int32_t flag, int32_t num, bool isPlay, int32_t loopCount);
  static IKelPacket CreateSE(int32_t seNo);
  static IKelPacket CreateBGM(int32_t bgmNo);
  // The forms that name the sound themselves.
  static IKelPacket CreateSE(int32_t soundID, int32_t seNo, int32_t playCount);
  static IKelPacket CreateBGM(int32_t soundID, int32_t bgmNo);

  TMsgGameTriggerActionNtf(int32_t kind, std::initializer_list<int32_t> fields);
};
