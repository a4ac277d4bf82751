/*
 * Builds the community service's answers byte by byte, each field in the order the client reads
 * it. The entry answer writes a 16-bit friend count and fixed-size friend records, then a run of
 * fixed values, the character's brief record and the server's local time. The friend search answer
 * writes one friend record, zeroed when there is no character.
 */
#include "protocol/messages/community_packets.h"

#include "protocol/message_ids.h"

#include <chrono>
#include <ctime>


namespace {
// The server's local date and time as the client's 16-byte system time record.
void WriteSystemTime(TKelPacket& packet) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Milliseconds come from the same time point as the seconds, so 12:30:05.347 gives second 5 and
  // milliseconds 347.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r uses the server's zone. tm_year counts from 1900 and tm_mon from 0, hence the
  // +1900 and +1 below.
  localtime_r(&seconds, &local);
  packet.WriteWord(uint16_t(local.tm_year + 1900));
  packet.WriteWord(uint16_t(local.tm_mon + 1));
  packet.WriteWord(uint16_t(local.tm_wday));
  packet.WriteWord(uint16_t(local.tm_mday));
  packet.WriteWord(uint16_t(local.tm_hour));
  packet.WriteWord(uint16_t(local.tm_min));
  packet.WriteWord(uint16_t(local.tm_sec));
  packet.WriteWord(uint16_t(ms));
}
}  // namespace

TMsgTransJoinCmsAns::TMsgTransJoinCmsAns(const TCharBriefInfo& chara, const std::vector<TFriendInfo>& friends)
    : TKelPacket(idTMsgTransJoinCmsAns) {
  WriteInt32(1);
  WriteWord(uint16_t(friends.size()));
  // Each friend record is two Int32s, a 66-byte name, 2 bytes of 0xCC and a long bool.
  for (const TFriendInfo& f : friends) {
    WriteInt32(f.ID);
    WriteInt32(f.TelNumber);
    WriteWStr(f.Name, 66);
    FillBuffer(0xCC, 2);
    WriteLongBool(f.Online);
  }
  for (int i = 0; i < 3; ++i) WriteWord(0);
  for (int i = 0; i < 3; ++i) WriteInt32(20);
  for (int i = 0; i < 4; ++i) WriteInt32(0);
  WriteWord(0);
  WriteWord(0);
  WriteInt32(0);
  WriteInt32(-1);
  WriteByte(99);
  FillBuffer(0xCC, 3);
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(-1);
  WriteInt32(-1);
  WriteWStr("", 68);
  for (int i = 0; i < 4; ++i) WriteInt32(0);
  WriteCharBriefInfo(*this, chara);
  WriteSystemTime(*this);
}

TMsgCommFriendProposeAns::TMsgCommFriendProposeAns(uint16_t rc, const std::optional<TFriendInfo>& chara)
    : TKelPacket(idTMsgCommFriendProposeAns) {
  WriteRC(rc);
  // Without a character, the ID and number are 0, the name is empty and the online flag is false,
  // so the record keeps its size.
  WriteInt32(chara ? chara->ID : 0);
  WriteInt32(chara ? chara->TelNumber : 0);
  WriteWStr(chara ? chara->Name : std::string(), 66);
  FillBuffer(0xCC, 2);
  WriteLongBool(chara.has_value());
}
