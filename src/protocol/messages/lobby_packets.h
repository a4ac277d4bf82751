// Messages of lobbies and wait rooms: entering and leaving a lobby, its room list and pages,
// making and joining rooms, a room's settings, members, teams, ready marks and boss.
// Built from plain values (the lobby code fills the records), immutable afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/room_records.h"

// What the room's own members are told of its settings.
struct TWaitRoomInfo {
  uint16_t ID = 0;
  uint16_t LobbyID = 0;
  std::string Title;
  int32_t EpisodeID = 0;
  bool CanPK = false;
  uint8_t MinUserCount = 0;
  uint8_t MaxUserCount = 0;
  uint8_t CurrentTeamCount = 0;
  uint8_t ClearRate = 0;
  std::string Password;
};

// A member's mark in the room.
enum TRoomMemberStatus : uint8_t { rmsNotReady = 1, rmsReady = 2, rmsReadyStarted = 3 };

// 30301: the episodes offered, then the first of them (0 without any).
class TMsgLobbyEnterNtf : public TKelPacket {
 public:
  explicit TMsgLobbyEnterNtf(const std::vector<int32_t>& episodeIDs);
};

// 30302
class TMsgLobbyLeaveNtf : public TKelPacket {
 public:
  TMsgLobbyLeaveNtf() : TKelPacket(idTMsgLobbyLeaveNtf) {}
};

// 30303
class TMsgLobbyRoomInfoNtf : public TKelPacket {
 public:
  explicit TMsgLobbyRoomInfoNtf(const TRoomInfo& room);
};

// 30305
class TMsgLobbySelectPageAns : public TKelPacket {
 public:
  explicit TMsgLobbySelectPageAns(bool mayAccess);
};

// 30306: the viewer's page and every room of the lobby.
class TMsgLobbyPageInfoNtf : public TKelPacket {
 public:
  TMsgLobbyPageInfoNtf(int32_t page, const std::vector<TRoomInfo>& rooms);
};

// 30307
class TMsgLobbyEpisodePageStatusNtf : public TKelPacket {
 public:
  TMsgLobbyEpisodePageStatusNtf(int32_t episodeID, bool roomExists);
};

// 30310
class TMsgLobbyEnterPcNtf : public TKelPacket {
 public:
  explicit TMsgLobbyEnterPcNtf(const TPCInfo& chara);
};

// 30311
class TMsgLobbyLeavePcNtf : public TKelPacket {
 public:
  explicit TMsgLobbyLeavePcNtf(int32_t charaID);
};

// 30313: the reserved room and its lobby, or the failure form without a room.
struct TReservedRoom {
  uint16_t RoomID = 0;
  uint16_t LobbyID = 0;
};
class TMsgLobbyReserveMakeRoomAns : public TKelPacket {
 public:
  explicit TMsgLobbyReserveMakeRoomAns(std::optional<TReservedRoom> room);
};

// 30315
class TMsgLobbyMakeRoomAns : public TKelPacket {
 public:
  explicit TMsgLobbyMakeRoomAns(uint16_t rc);
};

// 30318: the reserved room with its status and the reserving character, or the failure form.
struct TReservedPlace {
  TReservedRoom Room;
  uint16_t Status = 0;
  TPCInfo Chara;
};
class TMsgLobbyReserveJoinRoomAns : public TKelPacket {
 public:
  explicit TMsgLobbyReserveJoinRoomAns(const std::optional<TReservedPlace>& place);
};

// 30320
class TMsgLobbyJoinRoomAns : public TKelPacket {
 public:
  explicit TMsgLobbyJoinRoomAns(uint16_t rc);
};

// 30323
class TMsgLobbyQuickJoinRoomAns : public TKelPacket {
 public:
  explicit TMsgLobbyQuickJoinRoomAns(uint16_t rc);
};

// 30326
class TMsgLobbyAvailableEpisodeInfoNtf : public TKelPacket {
 public:
  explicit TMsgLobbyAvailableEpisodeInfoNtf(const std::vector<int32_t>& episodeIDs);
};

// 30327
class TMsgWaitRoomEnterNtf : public TKelPacket {
 public:
  TMsgWaitRoomEnterNtf() : TKelPacket(idTMsgWaitRoomEnterNtf) {}
};

// 30328
class TMsgWaitRoomLeaveNtf : public TKelPacket {
 public:
  TMsgWaitRoomLeaveNtf() : TKelPacket(idTMsgWaitRoomLeaveNtf) {}
};

// 30329
class TMsgWaitRoomInfoNtf : public TKelPacket {
 public:
  explicit TMsgWaitRoomInfoNtf(const TWaitRoomInfo& room);
};

// 30331
class TMsgWaitRoomEditAns : public TKelPacket {
 public:
  explicit TMsgWaitRoomEditAns(uint16_t rc);
};

// 30332
class TMsgWaitRoomEnterPcNtf : public TKelPacket {
 public:
  explicit TMsgWaitRoomEnterPcNtf(const TPCInfo& chara);
};

// 30333
class TMsgWaitRoomLeavePcNtf : public TKelPacket {
 public:
  explicit TMsgWaitRoomLeavePcNtf(int32_t charaID);
};

// 30334
class TMsgWaitRoomPcStatusNtf : public TKelPacket {
 public:
  TMsgWaitRoomPcStatusNtf(int32_t charaID, TRoomMemberStatus status);
};

// 30335
class TMsgWaitRoomSelectBossNtf : public TKelPacket {
 public:
  explicit TMsgWaitRoomSelectBossNtf(int32_t charaID);
};

// 30336
class TMsgWaitRoomSelectTeamNtf : public TKelPacket {
 public:
  TMsgWaitRoomSelectTeamNtf(int32_t charaID, uint8_t teamID);
};

// 30337
class TMsgWaitRoomItemChangeNtf : public TKelPacket {
 public:
  TMsgWaitRoomItemChangeNtf(int32_t charaID, uint8_t weaponType);
};

// 30339
class TMsgWaitRoomTestInviteAns : public TKelPacket {
 public:
  TMsgWaitRoomTestInviteAns(int32_t invitedChara, uint16_t rc);
};
