// The messages the admin service sends to the console: the answers of the admin protocol.
// Built by the admin handlers under the global lock, immutable afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/kel_packet.h"
#include "protocol/messages/account_records.h"
#include "protocol/messages/admin_layout.h"


// 10002: whether the administration password was right.
class TMsgAdminLoginAns : public TKelPacket {
 public:
  explicit TMsgAdminLoginAns(uint16_t result) : TKelPacket(admin_layout::kLoginAns) { WriteRC(result); }
};

// 10012: one part of the account list (at most 50 IDs); `last` marks the final part.
class TMsgAdminAccountListAns : public TKelPacket {
 public:
  TMsgAdminAccountListAns(uint16_t result, bool last, std::span<const std::string> accountIDs);
};

// 10022 and 10032: the result of a creation or a deletion, with the account ID.
class TMsgAdminAccountResultAns : public TKelPacket {
 public:
  TMsgAdminAccountResultAns(uint16_t id, uint16_t result, const std::string& accountID);
};

// 10042 and 10052: RC 1 and the account line with the asked parts.
class TMsgAdminAccountInfoAns : public TKelPacket {
 public:
  TMsgAdminAccountInfoAns(uint16_t id, int32_t flags, const TAccountInfoRecord& account);
  // Any other result: the ID (empty for 1000) and no parts.
  TMsgAdminAccountInfoAns(uint16_t id, uint16_t result, const std::string& accountID);
};

// 10062: RC; the account ID (empty with 1000); ByteBool its stored document could not be read
// whole (false with any result but 1).
class TMsgAdminDamagedMarkAns : public TKelPacket {
 public:
  TMsgAdminDamagedMarkAns(uint16_t result, const std::string& accountID, bool damaged);
};

// 12002: the number of players online.
class TMsgAdminPlayerCountAns : public TKelPacket {
 public:
  TMsgAdminPlayerCountAns(uint16_t result, int32_t count) : TKelPacket(admin_layout::kPlayerCountAns) {
    WriteRC(result);
    WriteInt32(count);
  }
};

// 19001: the keep-alive's echo.
class TMsgAdminKeepAliveAns : public TKelPacket {
 public:
  TMsgAdminKeepAliveAns() : TKelPacket(admin_layout::kKeepAlive) {}
};
