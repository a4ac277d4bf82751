/*
 * Builds the server's lobby and wait room messages. Each constructor passes its message ID to
 * TKelPacket and then writes its body fields in wire order. Shared records go through
 * WriteRoomInfo, WritePCInfo and WriteEpisodeInfo, so several notices reuse one layout. After
 * single bytes and the 42-byte title, 0xCC fill bytes round a group of fields out to a multiple of
 * four bytes.
 */
#include "protocol/messages/lobby_packets.h"

#include "protocol/result_codes.h"

namespace {
constexpr uint16_t kLobbyPageSize = 100;  // rooms a lobby page can show
constexpr int kWaitRoomTitleBytes = 42;
constexpr int kPasswordBytes = 18;
}  // namespace

TMsgLobbyEnterNtf::TMsgLobbyEnterNtf(const std::vector<int32_t>& episodeIDs) : TKelPacket(idTMsgLobbyEnterNtf) {
  // The count is a 16-bit word, so the list must hold at most 65535 IDs for the count to match the
  // records that follow.
  WriteWord(uint16_t(episodeIDs.size()));
  for (int32_t id : episodeIDs) WriteEpisodeInfo(*this, id);
  // The page size sits between the episode records and the first episode.
  WriteWord(kLobbyPageSize);
  WriteInt32(episodeIDs.empty() ? 0 : episodeIDs.front());
}

TMsgLobbyRoomInfoNtf::TMsgLobbyRoomInfoNtf(const TRoomInfo& room) : TKelPacket(idTMsgLobbyRoomInfoNtf) {
  WriteRoomInfo(*this, room);
}

TMsgLobbySelectPageAns::TMsgLobbySelectPageAns(bool mayAccess) : TKelPacket(idTMsgLobbySelectPageAns) {
  WriteLongBool(mayAccess);
}

TMsgLobbyPageInfoNtf::TMsgLobbyPageInfoNtf(int32_t page, const std::vector<TRoomInfo>& rooms)
    : TKelPacket(idTMsgLobbyPageInfoNtf) {
  WriteInt32(page);
  WriteWord(uint16_t(rooms.size()));
  for (const TRoomInfo& room : rooms) WriteRoomInfo(*this, room);
}

TMsgLobbyEpisodePageStatusNtf::TMsgLobbyEpisodePageStatusNtf(int32_t episodeID, bool roomExists)
    : TKelPacket(idTMsgLobbyEpisodePageStatusNtf) {
  WriteInt32(episodeID);
  WriteLongBool(roomExists);
}

TMsgLobbyEnterPcNtf::TMsgLobbyEnterPcNtf(const TPCInfo& chara) : TKelPacket(idTMsgLobbyEnterPcNtf) {
  WritePCInfo(*this, chara);
}

TMsgLobbyLeavePcNtf::TMsgLobbyLeavePcNtf(int32_t charaID) : TKelPacket(idTMsgLobbyLeavePcNtf) { WriteInt32(charaID); }

TMsgLobbyReserveMakeRoomAns::TMsgLobbyReserveMakeRoomAns(std::optional<TReservedRoom> room)
    : TKelPacket(idTMsgLobbyReserveMakeRoomAns) {
  // The failure form writes the same fields as success: zero IDs and a false flag. The field
  // sequence is therefore identical either way.
  WriteRC(room ? kRcSuccess : kRcFailure);
  WriteWord(room ? room->RoomID : 0);
  WriteWord(room ? room->LobbyID : 0);
  WriteByteBool(room.has_value());
  FillBuffer(0xCC, 3);
}

TMsgLobbyMakeRoomAns::TMsgLobbyMakeRoomAns(uint16_t rc) : TKelPacket(idTMsgLobbyMakeRoomAns) { WriteRC(rc); }

TMsgLobbyReserveJoinRoomAns::TMsgLobbyReserveJoinRoomAns(const std::optional<TReservedPlace>& place)
    : TKelPacket(idTMsgLobbyReserveJoinRoomAns) {
  // An absent place becomes a default TReservedPlace, so a failure still sends the room, status
  // and card fields, filled with defaults.
  TReservedPlace shown = place.value_or(TReservedPlace{});
  WriteRC(place ? kRcSuccess : kRcFailure);
  WriteWord(shown.Room.RoomID);
  WriteWord(shown.Room.LobbyID);
  WriteWord(shown.Status);
  WritePCInfo(*this, shown.Chara);
}

TMsgLobbyJoinRoomAns::TMsgLobbyJoinRoomAns(uint16_t rc) : TKelPacket(idTMsgLobbyJoinRoomAns) { WriteRC(rc); }

TMsgLobbyQuickJoinRoomAns::TMsgLobbyQuickJoinRoomAns(uint16_t rc) : TKelPacket(idTMsgLobbyQuickJoinRoomAns) {
  WriteRC(rc);
}

TMsgLobbyAvailableEpisodeInfoNtf::TMsgLobbyAvailableEpisodeInfoNtf(const std::vector<int32_t>& episodeIDs)
    : TKelPacket(idTMsgLobbyAvailableEpisodeInfoNtf) {
  WriteWord(uint16_t(episodeIDs.size()));
  for (int32_t id : episodeIDs) WriteEpisodeInfo(*this, id);
}

TMsgWaitRoomInfoNtf::TMsgWaitRoomInfoNtf(const TWaitRoomInfo& room) : TKelPacket(idTMsgWaitRoomInfoNtf) {
  WriteWord(room.ID);
  WriteWord(room.LobbyID);
  WriteWStr(room.Title, kWaitRoomTitleBytes);
  // The 42-byte title plus these 2 bytes takes 44 bytes before the episode ID.
  FillBuffer(0xCC, 2);
  WriteInt32(room.EpisodeID);
  WriteByteBool(room.CanPK);
  // This second flag is written false here, and ReadWaitRoomInfo reads and drops it.
  WriteByteBool(false);
  WriteByte(room.MinUserCount);
  WriteByte(room.MaxUserCount);
  WriteByte(room.CurrentTeamCount);
  WriteByte(room.ClearRate);
  WriteWStr(room.Password, kPasswordBytes);
}

TMsgWaitRoomEditAns::TMsgWaitRoomEditAns(uint16_t rc) : TKelPacket(idTMsgWaitRoomEditAns) { WriteRC(rc); }

TMsgWaitRoomEnterPcNtf::TMsgWaitRoomEnterPcNtf(const TPCInfo& chara) : TKelPacket(idTMsgWaitRoomEnterPcNtf) {
  WritePCInfo(*this, chara);
}

TMsgWaitRoomLeavePcNtf::TMsgWaitRoomLeavePcNtf(int32_t charaID) : TKelPacket(idTMsgWaitRoomLeavePcNtf) {
  WriteInt32(charaID);
}

TMsgWaitRoomPcStatusNtf::TMsgWaitRoomPcStatusNtf(int32_t charaID, TRoomMemberStatus status)
    : TKelPacket(idTMsgWaitRoomPcStatusNtf) {
  WriteInt32(charaID);
  WriteByte(status);
  // The 4-byte ID, the status byte and 3 fill bytes make an 8-byte body. The team and weapon
  // notices below use the same layout.
  FillBuffer(0xCC, 3);
}

TMsgWaitRoomSelectBossNtf::TMsgWaitRoomSelectBossNtf(int32_t charaID) : TKelPacket(idTMsgWaitRoomSelectBossNtf) {
  WriteInt32(charaID);
}

TMsgWaitRoomSelectTeamNtf::TMsgWaitRoomSelectTeamNtf(int32_t charaID, uint8_t teamID)
    : TKelPacket(idTMsgWaitRoomSelectTeamNtf) {
  WriteInt32(charaID);
  WriteByte(teamID);
  FillBuffer(0xCC, 3);
}

TMsgWaitRoomItemChangeNtf::TMsgWaitRoomItemChangeNtf(int32_t charaID, uint8_t weaponType)
    : TKelPacket(idTMsgWaitRoomItemChangeNtf) {
  WriteInt32(charaID);
  WriteByte(weaponType);
  FillBuffer(0xCC, 3);
}

TMsgWaitRoomTestInviteAns::TMsgWaitRoomTestInviteAns(int32_t invitedChara, uint16_t rc)
    : TKelPacket(idTMsgWaitRoomTestInviteAns) {
  WriteInt32(invitedChara);
  // Here the invited character comes before the result code, unlike the answers that open with it.
  WriteRC(rc);
}
