// Messages of a trade between two players: the request to the partner, the partner's arrival,
// the baskets, the confirmation, the completion and the failure reasons. Built from plain values,
// immutable afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"

// One line of a trade basket, 32 bytes as the client sends and receives it. Empty when
// ItemType is 0.
#pragma pack(push, 1)
struct TTradeBasketLine {
  int32_t ItemType = 0;  // item type with category
  int64_t Value = 0;     // the equipment item's ID, the count, or money
  int32_t ReinforceSlot[5] = {};
};
#pragma pack(pop)
static_assert(sizeof(TTradeBasketLine) == 32);
constexpr int kTradeBasketLines = 5;

// A basket as stored and sent: five lines of 32 bytes.
constexpr size_t kTradeBasketBytes = kTradeBasketLines * sizeof(TTradeBasketLine);
using TTradeBasketBytes = std::array<uint8_t, kTradeBasketBytes>;

enum TTradeFailReason : int32_t {
  tfrNoPartner = 1,      // to the sender: it has no trade partner
  tfrPartnerBusy = 2,    // to the requester: the wanted partner is already trading
  tfrDeclined = 3,       // to the requester: the partner declined
  tfrCancelled = 6,      // to the partner: the other side cancelled (or left)
};

// 31018
class TMsgGameTradeFailedNtf : public TKelPacket {
 public:
  explicit TMsgGameTradeFailedNtf(int32_t reason) : TKelPacket(idTMsgGameTradeFailedNtf) { WriteInt32(reason); }
};

// 31020: to the wanted partner, with the requester's name.
class TMsgGameTradeResponseReq : public TKelPacket {
 public:
  explicit TMsgGameTradeResponseReq(const std::string& name) : TKelPacket(idTMsgGameTradeResponseReq) {
    WriteWStr(name, 26);
  }
};

// 31022
class TMsgGameTradeOtherSideAttendNtf : public TKelPacket {
 public:
  explicit TMsgGameTradeOtherSideAttendNtf(int32_t partnerID) : TKelPacket(idTMsgGameTradeOtherSideAttendNtf) {
    WriteInt32(partnerID);
  }
};

// 31023: the sender's basket and money offered.
class TMsgGameTradeOtherSideBasketInfoNtf : public TKelPacket {
 public:
  TMsgGameTradeOtherSideBasketInfoNtf(const TTradeBasketBytes& basket, int64_t taff)
      : TKelPacket(idTMsgGameTradeOtherSideBasketInfoNtf) {
    WriteBuffer(basket.data(), basket.size());
    WriteInt64(taff);
  }
};

// 31026
class TMsgGameTradeOkNtf : public TKelPacket {
 public:
  TMsgGameTradeOkNtf() : TKelPacket(idTMsgGameTradeOkNtf) {}
};

// 31028: the receiver's own basket and money first, then the partner's.
class TMsgGameTradeCompleteNtf : public TKelPacket {
 public:
  TMsgGameTradeCompleteNtf(const TTradeBasketBytes& own, int64_t ownTaff, const TTradeBasketBytes& other,
                           int64_t otherTaff)
      : TKelPacket(idTMsgGameTradeCompleteNtf) {
    WriteBuffer(own.data(), own.size());
    WriteInt64(ownTaff);
    WriteBuffer(other.data(), other.size());
    WriteInt64(otherTaff);
  }
};
