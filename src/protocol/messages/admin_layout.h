// The admin protocol's constants: message IDs, result codes, field widths and the parts of an
// account line. The service's handlers and answers and the admin console both take them from
// here, so the two sides cannot drift. Plain constants.
#pragma once

#include <cstdint>

namespace admin_layout {

// Message IDs. Requests are odd, their answers the next even ID; the keep-alive is both.
constexpr uint16_t kLoginReq = 10001;
constexpr uint16_t kLoginAns = 10002;
constexpr uint16_t kAccountListReq = 10011;
constexpr uint16_t kAccountListAns = 10012;
constexpr uint16_t kCreateAccountReq = 10021;
constexpr uint16_t kCreateAccountAns = 10022;
constexpr uint16_t kDeleteAccountReq = 10031;
constexpr uint16_t kDeleteAccountAns = 10032;
constexpr uint16_t kAccountInfoReq = 10041;
constexpr uint16_t kAccountInfoAns = 10042;
constexpr uint16_t kEditAccountReq = 10051;
constexpr uint16_t kEditAccountAns = 10052;
constexpr uint16_t kPlayerCountReq = 12001;
constexpr uint16_t kPlayerCountAns = 12002;
constexpr uint16_t kAnnounceReq = 12011;
constexpr uint16_t kKeepAlive = 19001;
// Our console's own request, which no other console sends: whether an account's stored document
// could not be read whole. The account line has no room for it.
constexpr uint16_t kDamagedMarkReq = 10061;
constexpr uint16_t kDamagedMarkAns = 10062;

// Result codes of the answers.
constexpr uint16_t kRcRefused = 0;  // wrong password; a deletion that failed
constexpr uint16_t kRcDone = 1;
constexpr uint16_t kRcNotAuthenticated = 1000;
constexpr uint16_t kRcNoAccount = 1001;  // also: the ID cannot be registered
constexpr uint16_t kRcBadCharaName = 1002;
constexpr uint16_t kRcNoChara = 1005;

// Field widths in bytes.
constexpr int kAccountIDBytes = 50;  // WStr
constexpr int kPasswordBytes = 34;   // AStr: the password's MD5 digest as 32 hex digits
constexpr int kCharaNameBytes = 26;  // WStr

// IDs in one part of the account list.
constexpr int kListPartSize = 50;

// Parts of an account line, as bits of its flags (the same bits as TAccountInfoPart).
constexpr int32_t kPartPassword = 0x01;
constexpr int32_t kPartCharaName = 0x02;
constexpr int32_t kPartDenied = 0x04;
constexpr int32_t kPartAuthType = 0x08;
constexpr int32_t kPartOnline = 0x10;
constexpr int32_t kPartLocation = 0x20;
// What the console asks for when it shows an account.
constexpr int32_t kConsoleParts = 0x1F;

}  // namespace admin_layout
