/*
 * Builds item, effect and passive-effect notices, plus a fixed sequence of test messages that
 * places one character in an attraction room. Each test message is a TTestPacket whose body comes
 * from a lambda run inside its constructor. AttractionEntryTestSequence returns five messages in
 * the order built: entry, room entry, episode info, play start and periodic HP. The character's
 * ID, name, looks, position and HP all come from the one TAttractionTestChara.
 */
#include "protocol/messages/command_packets.h"

#include "protocol/message_ids.h"
#include "protocol/result_codes.h"

// Writes a success code, a 16-bit item count, one line per item and two zero int32 fields; the
// update notice below carries the same list with no code and no trailer.
TMsgGameGetItemNtf::TMsgGameGetItemNtf(const std::vector<TItemLine>& items) : TKelPacket(idTMsgGameGetItemNtf) {
  WriteRC(kRcSuccess);
  WriteWord(uint16_t(items.size()));
  for (const TItemLine& item : items) WriteItemLine(*this, item);
  WriteInt32(0);
  WriteInt32(0);
}

TMsgGameUpdateItemNtf::TMsgGameUpdateItemNtf(const std::vector<TItemLine>& items)
    : TKelPacket(idTMsgGameUpdateItemNtf) {
  WriteWord(uint16_t(items.size()));
  for (const TItemLine& item : items) WriteItemLine(*this, item);
}

TMsgGameEffectNtf::TMsgGameEffectNtf(int32_t effect, int32_t charaID, int32_t value) : TKelPacket(idTMsgGameEffectNtf) {
  WriteInt32(effect);
  WriteInt32(charaID);
  WriteWord(1);
  WriteInt32(value);
  WriteWord(2000);
  WriteWord(0);
  FillBuffer(0xCC, 6);
}

TMsgGamePassiveEffectNtf::TMsgGamePassiveEffectNtf(uint8_t effect, int32_t value)
    : TKelPacket(idTMsgGamePassiveEffectNtf) {
  WriteWord(1);
  WriteByte(effect);
  FillBuffer(0xCC, 3);
  WriteInt32(value);
}

namespace {

constexpr const char* kTestRoomTitle = "テストルーム";
constexpr int32_t kNoLimit = 0x7FFFFFFF;
constexpr int32_t kTestRoundLimit = 3;

// One message of the test sequence, its body written by the given writer in layout order.
class TTestPacket : public TKelPacket {
 public:
  template <class F>
  TTestPacket(uint16_t id, F&& write) : TKelPacket(id) {
    // The writer runs after the TKelPacket base is built, so its output follows the message ID.
    write(*this);
  }
};

}  // namespace

std::vector<IKelPacket> AttractionEntryTestSequence(const TAttractionTestChara& c) {
  std::vector<IKelPacket> sequence;
  // The first message of the sequence has an empty body.
  sequence.push_back(MakePacket<TTestPacket>(idTMsgEnterAtsNtf, [](TKelPacket&) {}));
  sequence.push_back(MakePacket<TTestPacket>(idTMsgAttrEnterNtf, [&](TKelPacket& p) {
    p.WriteInt32(c.ID);
    p.WriteInt32(0);
  }));
  sequence.push_back(MakePacket<TTestPacket>(idTMsgGameEpisodeInfoNtf, [&](TKelPacket& p) {
    p.WriteInt32(0);         // episode
    p.WriteInt32(0);         // kind
    p.WriteLongBool(false);  // no fighting between players
    p.WriteWStrWithLen(kTestRoomTitle);
    // kNoLimit, the largest int32, fills both limit fields.
    p.WriteInt32(kNoLimit);
    p.WriteInt32(kNoLimit);
    p.WriteInt32(kTestRoundLimit);
    p.WriteInt32(0);
    p.WriteInt32(0);
    p.WriteWord(1);  // the caller, the only player
    p.WriteInt32(c.ID);
    p.WriteWStr(c.Name, 26);
    p.WriteByte(c.Sex);
    p.WriteByte(c.Grade);
    p.WriteByte(c.WeaponType);
    p.WriteByte(0);  // team
    p.FillBuffer(0xCC, 2);
    p.WriteInt32(c.TelNumber);
    p.WriteInt32(-1);
    p.WriteInt32(0);
  }));
  sequence.push_back(MakePacket<TTestPacket>(idTMsgAttrPlayStartNtf, [&](TKelPacket& p) {
    p.WriteInt32(c.ID);
    p.WriteMapPoint({c.X, c.Y});
    p.WriteByte(1);  // one team
    p.FillBuffer(0xCC, 3);
  }));
  sequence.push_back(MakePacket<TTestPacket>(idTMsgGamePeriodicPlayerHpInfoNtf, [&](TKelPacket& p) {
    p.WriteWord(1);
    p.WriteInt32(c.ID);
    p.WriteInt32(c.HP);
    p.WriteInt32(c.MaxHP);
    p.WriteInt32(c.Grade);
  }));
  return sequence;
}
