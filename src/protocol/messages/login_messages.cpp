/*
 * Builds the login service's answers and notices. These are the join answer with the game service
 * address, ports, session key and local time; the world and school lists filled to kEntries slots;
 * the name check; and the authentication and creation answers that carry a character card. Fixed
 * values and widths come from the anonymous namespace and login_layout. The list bodies therefore
 * keep one layout however many worlds or schools are passed.
 */
#include "protocol/messages/login_messages.h"

#include <algorithm>
#include <ctime>

#include "protocol/messages/chara_records.h"
#include "protocol/result_codes.h"
#include "protocol/messages/login_layout.h"

namespace {
using login_layout::kCharaNameBytes;
using login_layout::kSchoolNameBytes;
using login_layout::kWorldNameBytes;

// Constants of the world list and the join answer; the client expects them as they stand.
constexpr int32_t kWorldCount = 1;
constexpr int32_t kWorldCode = 91;
constexpr int32_t kJoinConstant = 1000;
constexpr int kAuthWorldNameBytes = 22;
constexpr int kAuthReservedBytes = 66;

// The display names of the two schools of our sample world, by school ID 1 and 2.
constexpr const char* kSchoolNames[] = {"霧山学園", "白波高校"};

// The date and time as eight unsigned 16-bit values: year, month, day of the week (0 Sunday),
// day, hour, minute, second, millisecond.
void WriteLocalTime(TKelPacket& packet, std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm has no milliseconds, so they come from the time point itself; 1.234 s past the epoch
  // gives 1234 % 1000 = 234.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values before
  // being written.
  for (int v : {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, int(ms)})
    packet.WriteWord(uint16_t(v));
}

}  // namespace

TMsgLoginJoinGameAns::TMsgLoginJoinGameAns(uint32_t address, int32_t sessionKey, uint16_t schoolPort,
                                           uint16_t commPort, std::chrono::system_clock::time_point now)
    : TKelPacket(kID) {
  WriteRC(kRcSuccess);
  WriteInt32(kJoinConstant);
  WriteInt32(kWorldCode);
  WriteLocalTime(*this, now);
  WriteInt32(sessionKey);
  // The same address is sent twice, each followed by its port: first the school port, then the
  // comm port.
  WriteInt32(int32_t(address));
  WriteInt32(schoolPort);
  WriteInt32(int32_t(address));
  WriteInt32(commPort);
  WriteInt32(kJoinConstant);
}

TMsgLoginWorldListAns::TMsgLoginWorldListAns() : TKelPacket(kID) {
  WriteRC(kRcSuccess);
  WriteInt32(kWorldCount);
}

TMsgLoginWorldListNtf::TMsgLoginWorldListNtf(std::span<const TListedWorld> worlds) : TKelPacket(kID) {
  WriteInt32(kWorldCount);
  WriteInt32(kWorldCount);
  // The span is cut to kEntries. The second loop then fills the remaining slots with zeroed
  // entries, so exactly kEntries entries are written.
  worlds = worlds.first(std::min(worlds.size(), size_t(kEntries)));
  for (const TListedWorld& world : worlds) {
    WriteWStr(world.Name, kWorldNameBytes);
    WriteInt32(kWorldCode);
    WriteInt32(world.ID);
  }
  for (size_t i = worlds.size(); i < size_t(kEntries); ++i) {
    FillBuffer(0, kWorldNameBytes);
    WriteInt32(0);
    WriteInt32(0);
  }
}

TMsgLoginSchoolListNtf::TMsgLoginSchoolListNtf(int32_t worldID) : TKelPacket(kID) {
  WriteInt32(kWorldCount);
  WriteInt32(worldID);
  WriteInt32(int32_t(std::size(kSchoolNames)));
  // School IDs run from 1 to kEntries. IDs past the two known names get an empty name, so every
  // slot is written.
  for (int id = 1; id <= kEntries; ++id) {
    WriteInt32(id);
    WriteWStr(id <= int(std::size(kSchoolNames)) ? kSchoolNames[id - 1] : "", kSchoolNameBytes);
  }
}

TMsgLoginCheckCharNameAns::TMsgLoginCheckCharNameAns(uint16_t result, const std::string& name)
    : TKelPacket(kID) {
  WriteRC(result);
  WriteWStr(name, kCharaNameBytes);
  FillBuffer(0xCC, 2);
}

TMsgLoginAuthenticationAns::TMsgLoginAuthenticationAns(uint16_t result, const TCharDispInfo* chara,
                                                       const std::string& worldName)
    : TKelPacket(kID) {
  WriteRC(result);
  // The card is written only when the result is success and chara is non-null. A success code with
  // a null chara takes the blank form below.
  if (result == kRcSuccess && chara) {
    WriteWStr(worldName, kAuthWorldNameBytes);
    WriteWStr("", kAuthReservedBytes);
    WriteCharDispInfo(*this, *chara);
    FillBuffer(0xCC, 4);
    return;
  }
  // The client's blank card: padding where the card's fields would be.
  WriteWStr("", kAuthWorldNameBytes);
  WriteWStr("", kAuthReservedBytes);
  FillBuffer(0xCC, 4);
  FillBuffer(0xCC, 4);
  WriteWStr("", kCharaNameBytes);
  FillBuffer(0xCC, 2);
  FillBuffer(0xCC, 140);
  FillBuffer(0x00, 184);
}

TMsgLoginCreateCharAns::TMsgLoginCreateCharAns(uint16_t result, const TCharDispInfo& chara) : TKelPacket(kID) {
  WriteRC(result);
  // Unlike the authentication answer, the card is written whatever the result code.
  WriteCharDispInfo(*this, chara);
}
