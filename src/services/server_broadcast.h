// TServerBroadcast: the world's broadcasts carried out on the school and attraction services.
// Owned by the main object beside the services it names; used under the global lock.
#pragma once

#include "world/world_broadcast.h"

class TServerBase;

class TServerBroadcast : public IWorldBroadcast {
 public:
  TServerBroadcast(TServerBase& school, TServerBase& attraction) : FSchool(school), FAttraction(attraction) {}

  void ToWorld(const IKelPacket& packet, const ICharaConnection* excluded) override;
  void ToSchool(const IKelPacket& packet) override;

 private:
  TServerBase& FSchool;
  TServerBase& FAttraction;
};
