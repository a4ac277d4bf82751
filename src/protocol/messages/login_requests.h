// The login protocol's requests, each one struct read by the login service and written by our
// client, and our client's parsers of the answers it reads. Used by the login service, the
// tests, the load bots and the command-line client; plain values, any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/login_layout.h"
#include "protocol/packet_reader.h"

// --- Request bodies ---
// 20001
struct TCheckVersionRequest {
  int32_t Version = 0;
  bool operator==(const TCheckVersionRequest&) const = default;
};
// 30102: the password as the client sends it, its MD5 digest in hex.
struct TAuthenticationRequest {
  std::string AccountID;
  std::string PasswordDigest;
  bool operator==(const TAuthenticationRequest&) const = default;
};
// 30114
struct TSchoolListRequest {
  int32_t WorldID = 0;
  bool operator==(const TSchoolListRequest&) const = default;
};
// 30116
struct TCheckCharNameRequest {
  std::string Name;
  bool operator==(const TCheckCharNameRequest&) const = default;
};
// 30118
struct TCheckPhoneRequest {
  int32_t Number = 0;
  bool operator==(const TCheckPhoneRequest&) const = default;
};
// 30120: what the player chooses when making a character.
struct TCharaRequest {
  std::string Name;
  int32_t TelNumber4 = 0;
  int32_t Sex = 1, School = 1, Face = 1, Hair = 1, Skin = 1;
  uint8_t BirthMonth = 4, BirthDay = 1, BloodType = 1;
  bool operator==(const TCharaRequest&) const = default;
};

TCheckVersionRequest ReadCheckVersionRequest(TPacketReader& reader);
TAuthenticationRequest ReadAuthenticationRequest(TPacketReader& reader);
TSchoolListRequest ReadSchoolListRequest(TPacketReader& reader);
TCheckCharNameRequest ReadCheckCharNameRequest(TPacketReader& reader);
TCheckPhoneRequest ReadCheckPhoneRequest(TPacketReader& reader);
TCharaRequest ReadCharaRequest(TPacketReader& reader);

namespace client {

using login_layout::kClientVersion;

// --- Requests ---
class TMsgCheckVersionNtf : public TKelPacket {
 public:
  explicit TMsgCheckVersionNtf(int32_t version);
};
// The password is sent as the client sends it: its MD5 digest in hex.
class TMsgLoginAuthenticationReq : public TKelPacket {
 public:
  TMsgLoginAuthenticationReq(const std::string& accountID, const std::string& password);
  explicit TMsgLoginAuthenticationReq(const TAuthenticationRequest& rec);
};
class TMsgLoginSchoolListReq : public TKelPacket {
 public:
  explicit TMsgLoginSchoolListReq(int32_t worldID);
};
class TMsgLoginCheckCharNameReq : public TKelPacket {
 public:
  explicit TMsgLoginCheckCharNameReq(const std::string& name);
};
class TMsgLoginCheckPhoneReq : public TKelPacket {
 public:
  explicit TMsgLoginCheckPhoneReq(int32_t number);
};
class TMsgLoginCreateCharReq : public TKelPacket {
 public:
  explicit TMsgLoginCreateCharReq(const TCharaRequest& rec);
};

// --- Answers ---
struct TAlertMsg {
  int32_t TitleFormat = 0, TextFormat = 0;
  std::vector<std::string> TitleArgs, TextArgs;
  std::string TitleMsg, TextMsg;
};

struct TAuthenticationAns {
  uint16_t Result = 0;
  std::string WorldName;
  TCharDispInfo Chara;
};

struct TCreateCharAns {
  uint16_t Result = 0;
  TCharDispInfo Chara;
};

struct TJoinGameAns {
  uint16_t Result = 0;
  std::array<uint16_t, 8> ServerTime{};  // year, month, weekday, day, hour, minute, second, ms
  int32_t SessionKey = 0;
  uint32_t SchoolAddress = 0, CommAddress = 0;  // first number of the dotted text in the low byte
  int32_t SchoolPort = 0, CommPort = 0;
};

struct TWorldEntry {
  std::string Name;
  int32_t Code = 0, Flag = 0;
};

struct TSchoolList {
  int32_t WorldID = 0;
  int32_t Count = 0;
  std::vector<std::pair<int32_t, std::string>> Schools;  // all ten entries
};

// A reader over a received frame's body.
TPacketReader BodyReader(const TFrame& frame);
TAlertMsg ParseAlertMsg(const TFrame& frame);
TAuthenticationAns ParseAuthenticationAns(const TFrame& frame);
TCreateCharAns ParseCreateCharAns(const TFrame& frame);
TJoinGameAns ParseJoinGameAns(const TFrame& frame);
std::vector<TWorldEntry> ParseWorldListNtf(const TFrame& frame);
TSchoolList ParseSchoolListNtf(const TFrame& frame);
// The RC at the start of a body.
uint16_t ParseResult(const TFrame& frame);
// Dotted text of an address packed with the first number in the low byte.
std::string AddressText(uint32_t address);

}  // namespace client
