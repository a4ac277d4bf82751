// The requests of lobbies and wait rooms, each one struct read by the school service and written
// by our client, and our client's readers of the answers and notices it receives there.
// Plain structs, message objects and free functions; usable from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/packet_reader.h"

// --- Request bodies ---
// 30314 and 30330: a room's settings (the title field holds 44 bytes in the first, 42 in the
// second).
struct TRoomSettingsRequest {
  std::string Title;
  int32_t EpisodeID = 0;
  uint8_t TeamCount = 0;
  std::string Password;
  bool operator==(const TRoomSettingsRequest&) const = default;
};
// 30317
struct TReserveJoinRoomRequest {
  uint16_t RoomID = 0;
  bool operator==(const TReserveJoinRoomRequest&) const = default;
};
// 30319
struct TJoinRoomRequest {
  std::string Password;
  bool operator==(const TJoinRoomRequest&) const = default;
};
// 30336
struct TSelectTeamRequest {
  uint8_t Team = 0;
  bool operator==(const TSelectTeamRequest&) const = default;
};
// 30338
struct TTestInviteRequest {
  int32_t InvitedChara = 0;
  bool operator==(const TTestInviteRequest&) const = default;
};
// 30348
struct TReadyRequest {
  bool Ready = false;
  bool operator==(const TReadyRequest&) const = default;
};

TRoomSettingsRequest ReadMakeRoomRequest(TPacketReader& reader);
TRoomSettingsRequest ReadWaitRoomEditRequest(TPacketReader& reader);
TReserveJoinRoomRequest ReadReserveJoinRoomRequest(TPacketReader& reader);
TJoinRoomRequest ReadJoinRoomRequest(TPacketReader& reader);
TSelectTeamRequest ReadSelectTeamRequest(TPacketReader& reader);
TTestInviteRequest ReadTestInviteRequest(TPacketReader& reader);
TReadyRequest ReadReadyRequest(TPacketReader& reader);

namespace client {

// 30302
class TMsgLobbyLeaveReq : public TKelPacket {
 public:
  TMsgLobbyLeaveReq() : TKelPacket(idTMsgLobbyLeaveReq) {}
};

// 30304
class TMsgLobbySelectPageReq : public TKelPacket {
 public:
  explicit TMsgLobbySelectPageReq(int32_t page) : TKelPacket(idTMsgLobbySelectPageReq) { WriteInt32(page); }
};

// 30312
class TMsgLobbyReserveMakeRoomReq : public TKelPacket {
 public:
  TMsgLobbyReserveMakeRoomReq() : TKelPacket(idTMsgLobbyReserveMakeRoomReq) {}
};

// 30314: the new room's settings (the title field holds 44 bytes here).
class TMsgLobbyMakeRoomReq : public TKelPacket {
 public:
  TMsgLobbyMakeRoomReq(const std::string& title, int32_t episodeID, uint8_t teamCount, const std::string& password)
      : TMsgLobbyMakeRoomReq(TRoomSettingsRequest{title, episodeID, teamCount, password}) {}
  explicit TMsgLobbyMakeRoomReq(const TRoomSettingsRequest& rec);
};

// 30316
class TMsgLobbyCancelMakeRoomReq : public TKelPacket {
 public:
  TMsgLobbyCancelMakeRoomReq() : TKelPacket(idTMsgLobbyCancelMakeRoomReq) {}
};

// 30317
class TMsgLobbyReserveJoinRoomReq : public TKelPacket {
 public:
  explicit TMsgLobbyReserveJoinRoomReq(uint16_t roomID);
};

// 30319
class TMsgLobbyJoinRoomReq : public TKelPacket {
 public:
  explicit TMsgLobbyJoinRoomReq(const std::string& password);
};

// 30321
class TMsgLobbyCancelJoinRoomReq : public TKelPacket {
 public:
  TMsgLobbyCancelJoinRoomReq() : TKelPacket(idTMsgLobbyCancelJoinRoomReq) {}
};

// 30322
class TMsgLobbyQuickJoinRoomReq : public TKelPacket {
 public:
  TMsgLobbyQuickJoinRoomReq() : TKelPacket(idTMsgLobbyQuickJoinRoomReq) {}
};

// 30328
class TMsgWaitRoomLeaveReq : public TKelPacket {
 public:
  TMsgWaitRoomLeaveReq() : TKelPacket(idTMsgWaitRoomLeaveReq) {}
};

// 30330: the room's settings changed (the title field holds 42 bytes here).
class TMsgWaitRoomEditReq : public TKelPacket {
 public:
  TMsgWaitRoomEditReq(int32_t episodeID, const std::string& title, uint8_t teamCount, const std::string& password)
      : TMsgWaitRoomEditReq(TRoomSettingsRequest{title, episodeID, teamCount, password}) {}
  explicit TMsgWaitRoomEditReq(const TRoomSettingsRequest& rec);
};

// 30336
class TMsgWaitRoomSelectTeamReq : public TKelPacket {
 public:
  explicit TMsgWaitRoomSelectTeamReq(uint8_t team);
};

// 30338
class TMsgWaitRoomTestInviteReq : public TKelPacket {
 public:
  explicit TMsgWaitRoomTestInviteReq(int32_t invitedChara);
};

// 30348
class TMsgWaitRoomReadyReq : public TKelPacket {
 public:
  explicit TMsgWaitRoomReadyReq(bool ready);
};

// 30349
class TMsgWaitRoomStartReq : public TKelPacket {
 public:
  TMsgWaitRoomStartReq() : TKelPacket(idTMsgWaitRoomStartReq) {}
};

// Readers.
// The result code that opens an answer.
uint16_t ReadLeadingRC(const TFrame& frame);
// 30301 and 30326: the episodes offered.
std::vector<int32_t> ReadLobbyEpisodes(const TFrame& frame);
// 30313: the room and lobby, both 0 on failure.
struct TReserveMakeRoomView {
  uint16_t RC = 0;
  uint16_t RoomID = 0;
  uint16_t LobbyID = 0;
};
TReserveMakeRoomView ReadReserveMakeRoomAns(const TFrame& frame);
// 30318
struct TReserveJoinRoomView {
  uint16_t RC = 0;
  uint16_t RoomID = 0;
  uint16_t LobbyID = 0;
  uint16_t Status = 0;
  int32_t CharaID = 0;
  std::string Name;
};
TReserveJoinRoomView ReadReserveJoinRoomAns(const TFrame& frame);
// 30303 and one line of 30306.
TRoomInfo ReadRoomInfo(TPacketReader& r);
// 30306
struct TLobbyPageView {
  int32_t Page = 0;
  std::vector<TRoomInfo> Rooms;
};
TLobbyPageView ReadLobbyPageInfo(const TFrame& frame);
// 30329
TWaitRoomInfo ReadWaitRoomInfo(const TFrame& frame);
// 30310 and 30332: the character ID and name of a player card.
struct TPCInfoView {
  int32_t ID = 0;
  std::string Name;
};
TPCInfoView ReadPCInfo(const TFrame& frame);
// 30334 and 30336: a member and its status or team.
std::pair<int32_t, uint8_t> ReadMemberByte(const TFrame& frame);
// 20002: the client text number (0 for a literal text) and the text.
struct TErrMsgView {
  int32_t FormatNum = 0;
  std::string Text;
};
TErrMsgView ReadErrMsg(const TFrame& frame);

}  // namespace client
