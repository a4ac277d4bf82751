// The messages the login service sends: version answer, authentication, join, kick-out, world
// and school lists, name and phone checks, character creation and deletion.
// Built by the login handlers under the global lock, immutable afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/login_layout.h"

using login_layout::kClientVersion;

// 30101: the version was accepted.
class TMsgAuthTypeNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgAuthTypeNtf;
  explicit TMsgAuthTypeNtf(int32_t authType) : TKelPacket(kID) { WriteInt32(authType); }
};

// 30103: the result of an authentication; on success the world's name and the account's
// character card (all zero without character). Both forms have a 452-byte body.
class TMsgLoginAuthenticationAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginAuthenticationAns;
  TMsgLoginAuthenticationAns(uint16_t result, const TCharDispInfo* chara, const std::string& worldName);
};

// 30107: where the school and community services are, and the key to enter them with.
class TMsgLoginJoinGameAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginJoinGameAns;
  TMsgLoginJoinGameAns(uint32_t address, int32_t sessionKey, uint16_t schoolPort, uint16_t commPort,
                       std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
};

// 30109: the result of throwing out the account's other session.
class TMsgLoginKickOutAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginKickOutAns;
  explicit TMsgLoginKickOutAns(uint16_t result) : TKelPacket(kID) { WriteRC(result); }
};

// 30110: to the session that is thrown out.
class TMsgLoginKickOutNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginKickOutNtf;
  static constexpr int32_t kReasonOtherLogin = 1;
  explicit TMsgLoginKickOutNtf(int32_t reason) : TKelPacket(kID) { WriteInt32(reason); }
};

// 30112: the world list follows.
class TMsgLoginWorldListAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginWorldListAns;
  TMsgLoginWorldListAns();
};

// One world the list names.
struct TListedWorld {
  std::string Name;
  int32_t ID = 0;
};

// 30113: the worlds given, in their order (the first kEntries of them), then empty entries.
class TMsgLoginWorldListNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginWorldListNtf;
  static constexpr int kEntries = 100;
  explicit TMsgLoginWorldListNtf(std::span<const TListedWorld> worlds);
};

// 30115: the two schools of the world asked about.
class TMsgLoginSchoolListNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginSchoolListNtf;
  static constexpr int kEntries = 10;
  explicit TMsgLoginSchoolListNtf(int32_t worldID);
};

// 30117: whether a character name is free.
class TMsgLoginCheckCharNameAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginCheckCharNameAns;
  TMsgLoginCheckCharNameAns(uint16_t result, const std::string& name);
};

// 30119: the phone number ending asked about.
class TMsgLoginCheckPhoneAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginCheckPhoneAns;
  TMsgLoginCheckPhoneAns(uint16_t result, int32_t number) : TKelPacket(kID) {
    WriteRC(result);
    WriteInt32(number);
  }
};

// 30121: the result of a creation and the account's character card.
class TMsgLoginCreateCharAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginCreateCharAns;
  TMsgLoginCreateCharAns(uint16_t result, const TCharDispInfo& chara);
};

// 30123: the result of a deletion.
class TMsgLoginDeleteCharAns : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginDeleteCharAns;
  explicit TMsgLoginDeleteCharAns(uint16_t result) : TKelPacket(kID) { WriteRC(result); }
};

// 30126: sent before the school list.
class TMsgLoginResumeNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgLoginResumeNtf;
  static constexpr int32_t kSessionID = 1000;
  explicit TMsgLoginResumeNtf(int32_t sessionID) : TKelPacket(kID) { WriteInt32(sessionID); }
};
