// The admin protocol's requests, each one struct read by the admin service and written by our
// console, and the account line as the console reads it. Used by the service, the console and
// the tests; the service's own answers are in admin_answers.h. Messages are immutable once built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"
#include "protocol/messages/admin_layout.h"

// A request's head is read whole; a part a handler may answer without is optional, absent when
// the body ends before it (the handler that needs it ends there, as on any short body).

// 10001: the administration password, as typed, and the wish for notices.
struct TAdminLoginRequest {
  std::string Password;
  std::optional<bool> EnablePushNotification;
  bool operator==(const TAdminLoginRequest&) const = default;
};
TAdminLoginRequest ReadAdminLoginRequest(TPacketReader& reader);

// 10021: a new account with the MD5 digest of its password.
struct TCreateAccountRequest {
  std::string AccountID;
  std::string PasswordDigest;
  bool operator==(const TCreateAccountRequest&) const = default;
};
TCreateAccountRequest ReadCreateAccountRequest(TPacketReader& reader);

// 10031 and 10061: the account a deletion or a damaged-mark question names.
struct TAccountRequest {
  std::string AccountID;
  bool operator==(const TAccountRequest&) const = default;
};
TAccountRequest ReadAccountRequest(TPacketReader& reader);

// 10041: the account and the parts of its line wanted.
struct TAccountInfoRequest {
  std::string AccountID;
  std::optional<int32_t> Flags;
  bool operator==(const TAccountInfoRequest&) const = default;
};
TAccountInfoRequest ReadAccountInfoRequest(TPacketReader& reader);

// 12011
struct TAnnounceRequest {
  std::string Text;
  bool operator==(const TAnnounceRequest&) const = default;
};
TAnnounceRequest ReadAnnounceRequest(TPacketReader& reader);

class TMsgAdminLoginReq : public TKelPacket {
 public:
  TMsgAdminLoginReq(const std::string& password, bool enablePushNotification);
};

// A request with an empty body: 10011 account list, 12001 player count, 19001 keep-alive.
class TMsgAdminEmptyReq : public TKelPacket {
 public:
  explicit TMsgAdminEmptyReq(uint16_t id) : TKelPacket(id) {}
};

class TMsgAdminCreateAccountReq : public TKelPacket {
 public:
  TMsgAdminCreateAccountReq(const std::string& accountID, const std::string& passwordDigest);
};

class TMsgAdminDeleteAccountReq : public TKelPacket {
 public:
  explicit TMsgAdminDeleteAccountReq(const std::string& accountID);
};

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
  bool operator==(const TAccountInfo&) const = default;
};

// Reads an account line: the ID, the flags, then the parts whose bits are set.
TAccountInfo ReadAccountInfo(TPacketReader& reader);

// 10051: the account, then the edit's line (the same ID, its flags and parts), absent when the
// body does not hold all the parts its flags name.
struct TEditAccountRequest {
  std::string AccountID;
  std::optional<TAccountInfo> Edit;
  bool operator==(const TEditAccountRequest&) const = default;
};
TEditAccountRequest ReadEditAccountRequest(TPacketReader& reader);

// 10051: an edit; the parts whose bits are set in Flags follow, in bit order.
class TMsgAdminEditAccountReq : public TKelPacket {
 public:
  explicit TMsgAdminEditAccountReq(const TAccountInfo& edit);
};

// Whether an account's stored document is damaged.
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

// An announcement to the world.
class TMsgAdminAnnounceReq : public TKelPacket {
 public:
  explicit TMsgAdminAnnounceReq(const std::string& text);
};
