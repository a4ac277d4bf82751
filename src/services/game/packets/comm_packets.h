// Community-service notices that the world model sends. Built under the global lock, immutable
// afterwards.
#pragma once

#include "net/kel_packet.h"

// 30511: a friend's character was deleted.
class TMsgCommFriendDeleteAns : public TKelPacket {
 public:
  TMsgCommFriendDeleteAns(uint16_t rc, int32_t charaID) : TKelPacket(30511) {
    WriteRC(rc);
    WriteInt32(charaID);
  }
};
