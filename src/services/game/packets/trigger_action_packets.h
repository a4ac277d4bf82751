// 31068 TMsgGameTriggerActionNtf: the client's trigger action, a 76-byte body whose first Int32
// is the kind; each builder writes one kind and pads with 0xCC. Built under the global lock,
// immutable afterwards.
#pragma once

#include <initializer_list>

#include "net/kel_packet.h"

class TEpisodeObject;
struct TWarpGate;

class TMsgGameTriggerActionNtf : public TKelPacket {
 public:
  static IKelPacket CreateObject(const TEpisodeObject& object);
  static IKelPacket CreateRemoveMob(int32_t mobID);
  static IKelPacket CreateWarpGate(const TWarpGate& gate);
  static IKelPacket CreateRemoveWarpGate(int32_t gateID);
  static IKelPacket CreateRemoveTimer(int32_t timerID);
  static IKelPacket CreateEpisodeClear();
  static IKelPacket CreateEpisodeFail();
  static IKelPacket CreateMovie(int32_t movieID, int32_t waitTime);
  static IKelPacket CreateSound(int32_t flag, int32_t num, bool isPlay, int32_t loopCount);
  static IKelPacket CreateSE(int32_t seNo);
  static IKelPacket CreateBGM(int32_t bgmNo);

  TMsgGameTriggerActionNtf(int32_t kind, std::initializer_list<int32_t> fields);
};
