// The admin protocol's messages given plain values: the console's requests and the account
// line as the console reads it. Used by the admin console and the tests; the service's own
// answers are in admin_answers.h. Messages are immutable once built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"
#include "protocol/messages/admin_layout.h"

// 10001: the administration password, as typed, and the wish for notices.
class TMsgAdminLoginReq : public TKelPacket {
 public:
  TMsgAdminLoginReq(const std::string& password, bool enablePushNotification);
};

// A request with an empty body: 10011 account list, 12001 player count, 19001 keep-alive.
class TMsgAdminEmptyReq : public TKelPacket {
 public:
  explicit TMsgAdminEmptyReq(uint16_t id) : TKelPacket(id) {}
};

// 10021: a new account with the MD5 digest of its password.
class TMsgAdminCreateAccountReq : public TKelPacket {
 public:
  TMsgAdminCreateAccountReq(const std::string& accountID, const std::string& passwordDigest);
};

// 10031: delete an account.
class TMsgAdminDeleteAccountReq : public TKelPacket {
 public:
  explicit TMsgAdminDeleteAccountReq(const std::string& accountID);
};

// 10041: the parts of an account line wanted.
class TMsgAdminAccountInfoReq : public TKelPacket {
 public:
  TMsgAdminAccountInfoReq(const std::string& accountID, int32_t flags);
};

// An account line: what the service writes for 10042 and 10052 and what an edit sends.
struct TAccountInfo {
  std::string AccountID;
  int32_t Flags = 0;
  std::string Password;  // the digest to set in an edit; always empty in an answer
  std::string CharName;
  bool Denied = false;
  uint8_t AuthType = 0;  // 0 None, 1 Navi, 2 GM
  bool Online = false;
  int32_t FieldID = 0;
  TMapPoint Point;
};

// Reads an account line: the ID, the flags, then the parts whose bits are set.
TAccountInfo ReadAccountInfo(TPacketReader& reader);

// 10051: an edit; the parts whose bits are set in Flags follow, in bit order.
class TMsgAdminEditAccountReq : public TKelPacket {
 public:
  explicit TMsgAdminEditAccountReq(const TAccountInfo& edit);
};

// 10061: whether an account's stored document is damaged.
class TMsgAdminDamagedMarkReq : public TKelPacket {
 public:
  explicit TMsgAdminDamagedMarkReq(const std::string& accountID);
};

// The answer 10062 after its result code: the account ID (empty with 1000) and the mark.
struct TDamagedMark {
  std::string AccountID;
  bool Damaged = false;
};
TDamagedMark ReadDamagedMark(TPacketReader& reader);

// 12011: an announcement to the world.
class TMsgAdminAnnounceReq : public TKelPacket {
 public:
  explicit TMsgAdminAnnounceReq(const std::string& text);
};
