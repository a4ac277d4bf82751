// Writer of an account line of the administration protocol: the account ID, then the parts the
// flag asks for. A free function over TKelPacket.
#pragma once

#include <cstdint>

#include <string>

#include "base/points.h"
#include "protocol/kel_packet.h"

// What the administration protocol shows of one account, as the server writes it (the reader
// side of our client is TAccountInfo in admin_messages.h: a type of its own, not the same name).
struct TAccountInfoRecord {
  std::string AccountID;
  bool HasChara = false;
  std::string CharaName;
  bool Denied = false;
  uint8_t AuthType = 0;
  bool CommLogin = false;
  int32_t FieldID = 0;
  TMapPoint Point;
};

// The parts of an account line, as bits of the flag.
enum TAccountInfoPart : int32_t {
  aipPassword = 0x01,
  aipCharaName = 0x02,
  aipDenied = 0x04,
  aipAuthType = 0x08,
  aipCommLogin = 0x10,
  aipLocation = 0x20,
  // Every part: the record has no others, whatever bits a request sets.
  aipAll = 0x3F,
};

// WStr(50) account ID, Int32 (flag and 0x3F), then the parts whose bits are set, in bit order.
// The password part keeps its 34 bytes but is always empty: the account holds only a hash,
// which is a secret of the server and would not fit the field either.
void WriteAccountInfo(TKelPacket& packet, int32_t flag, const TAccountInfoRecord& account);
