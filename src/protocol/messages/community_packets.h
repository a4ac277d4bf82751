// Messages of the community service: the answer to entering it with the friend list, the friend
// search answer, the keep-alive echo and the notice of a friend's deleted character. Built from
// plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include <optional>
#include <string>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"

// One entry of a friend list or a friend search.
struct TFriendInfo {
  int32_t ID = 0;
  int32_t TelNumber = 0;
  std::string Name;
  bool Online = false;
};

// 30212: the entering character, its friends in list order, the server's local time.
class TMsgTransJoinCmsAns : public TKelPacket {
 public:
  TMsgTransJoinCmsAns(const TCharBriefInfo& chara, const std::vector<TFriendInfo>& friends);
};

// 30505: a character, or none (zero ID, number and name).
class TMsgCommFriendProposeAns : public TKelPacket {
 public:
  TMsgCommFriendProposeAns(uint16_t rc, const std::optional<TFriendInfo>& chara);
};

// 30553
class TMsgCommEchoNtf : public TKelPacket {
 public:
  TMsgCommEchoNtf() : TKelPacket(idTMsgCommEchoNtf) { WriteInt32(0); }
};

// 30511: a friend's character was deleted.
class TMsgCommFriendDeleteAns : public TKelPacket {
 public:
  TMsgCommFriendDeleteAns(uint16_t rc, int32_t charaID) : TKelPacket(idTMsgCommFriendDeleteAns) {
    WriteRC(rc);
    WriteInt32(charaID);
  }
};
