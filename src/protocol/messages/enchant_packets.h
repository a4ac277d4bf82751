// Messages of crystallising consumables into enhancement items and of setting, taking out and
// breaking reinforce stones. Built from plain values, immutable afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/item_line.h"
#include "protocol/result_codes.h"

// 31145: RC 10080 when the level is 0.
class TMsgGameEnchantCrystalLevelAns : public TKelPacket {
 public:
  TMsgGameEnchantCrystalLevelAns(int32_t enchantType, int32_t level) : TKelPacket(idTMsgGameEnchantCrystalLevelAns) {
    WriteRC(level == 0 ? kRcCrystalLevelTooLow : kRcSuccess);
    WriteInt32(enchantType);
    WriteInt32(level);
  }
};

// 31147: the request's lines as received and the enhancement item made.
class TMsgGameEnchantCrystallizeAns : public TKelPacket {
 public:
  TMsgGameEnchantCrystallizeAns(const std::vector<TItemLine>& lines, int32_t enItemType)
      : TKelPacket(idTMsgGameEnchantCrystallizeAns) {
    WriteRC(kRcSuccess);
    WriteWord(uint16_t(lines.size()));
    for (const TItemLine& line : lines) WriteItemLine(*this, line);
    WriteInt32(int32_t(uint32_t(enItemType) + 0x5000000));
    WriteInt32(1);
    WriteInt32(0);
  }
};

// The body of the three stone requests, 60 bytes.
struct TReinforceStoneRequest {
  TItemLine BeItem;
  TStoneTypes Slot{};
  TItemLine Materials[2];
  int32_t SlotIndex = 0;
};
TReinforceStoneRequest ReadReinforceStoneRequest(TPacketReader& reader);
void WriteReinforceStoneRequest(TKelPacket& packet, const TReinforceStoneRequest& rec);

// 31216, 31218, 31220 (answerID): to the area. The returned stone only for 31218; the star
// item's remaining seconds only for a star item.
class TMsgGameReinforceStoneAns : public TKelPacket {
 public:
  TMsgGameReinforceStoneAns(uint16_t answerID, int32_t charaID, const TReinforceStoneRequest& request,
                            const TStoneTypes& slotAfter, std::optional<TItemLine> returnedStone,
                            std::optional<int32_t> remainSeconds);
};
