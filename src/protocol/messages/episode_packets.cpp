/*
 * Builds the attraction service's episode messages. Player records share one layout, written by
 * WritePlayer and read back by ReadPlayer on the client side: ID, 26-byte name, four bytes, 2
 * bytes of 0xCC, number, then -1. A change to that layout touches both the episode information and
 * the enter notice. Single bytes are mostly padded to four with 0xCC. Results come in two forms:
 * one-team lines with names and ranks, and race results with per-team blocks.
 */
#include "protocol/messages/episode_packets.h"

#include "protocol/message_ids.h"

namespace {
// The name field width for player and result lines. The client readers keep their own constant
// with the same value.
constexpr int kNameBytes = 26;
// The largest Int32, written for the episode information's unlimited fields.
constexpr int32_t kNoLimit = 0x7FFFFFFF;
constexpr int32_t kPeacefulLimit = 3;

void WritePlayer(TKelPacket& p, const TEpisodePlayerRec& player) {
  p.WriteInt32(player.ID);
  p.WriteWStr(player.Name, kNameBytes);
  p.WriteByte(player.Sex);
  p.WriteByte(player.Grade);
  p.WriteByte(player.WeaponType);
  p.WriteByte(player.TeamID);
  // After ID 4, name 26 and four bytes, 34 bytes are written; these 2 bytes bring it to 36 before
  // the number.
  p.FillBuffer(0xCC, 2);
  p.WriteInt32(player.TelNumber);
  // A trailing -1 closes each player, which ReadPlayer reads and discards.
  p.WriteInt32(-1);
}
}  // namespace

TMsgAttrPlayStartNtf::TMsgAttrPlayStartNtf(int32_t charaID, TMapPoint position, uint8_t teamCount)
    : TKelPacket(idTMsgAttrPlayStartNtf) {
  WriteInt32(charaID);
  WriteMapPoint(position);
  WriteByte(teamCount);
  FillBuffer(0xCC, 3);
}

TMsgGameEpisodeInfoNtf::TMsgGameEpisodeInfoNtf(const TEpisodeInfoRec& info) : TKelPacket(idTMsgGameEpisodeInfoNtf) {
  WriteInt32(info.EpisodeID);
  WriteInt32(info.Kind);
  WriteLongBool(info.CanPK);
  // The title carries its length, so the offsets of every later field depend on the title's
  // length.
  WriteWStrWithLen(info.Title);
  WriteInt32(kNoLimit);
  WriteInt32(kNoLimit);
  // CanPK false gives 3 and true gives 0x7FFFFFFF.
  WriteInt32(info.CanPK ? kNoLimit : kPeacefulLimit);
  WriteInt32(0);
  WriteInt32(0);
  // Each player then takes 4+26+4+2+4+4 = 44 bytes.
  WriteWord(uint16_t(info.Players.size()));
  for (const TEpisodePlayerRec& player : info.Players) WritePlayer(*this, player);
  WriteInt32(0);
  // A zero Int32 and the single 1.0 close the message and are not read back by ReadEpisodeInfoNtf.
  WriteSingle(1.0f);
}

TMsgGameEpisodeCharEnterNtf::TMsgGameEpisodeCharEnterNtf(const TEpisodePlayerRec& player)
    : TKelPacket(idTMsgGameEpisodeCharEnterNtf) {
  WritePlayer(*this, player);
}

TMsgGameEpisodeCharLeaveNtf::TMsgGameEpisodeCharLeaveNtf(int32_t charaID) : TKelPacket(idTMsgGameEpisodeCharLeaveNtf) {
  WriteInt32(charaID);
}

TMsgGameChgMinimapNtf::TMsgGameChgMinimapNtf(int32_t minimapID, int32_t displayType)
    : TKelPacket(idTMsgGameChgMinimapNtf) {
  WriteInt32(minimapID);
  WriteInt32(displayType);
}

TMsgGameTeamPointNtf::TMsgGameTeamPointNtf(uint8_t team, int32_t points) : TKelPacket(idTMsgGameTeamPointNtf) {
  WriteByte(team);
  // The team byte is padded to four bytes before the points.
  FillBuffer(0xCC, 3);
  WriteInt32(points);
}

TMsgGameTeamRankingNtf::TMsgGameTeamRankingNtf(const std::array<int32_t, 4>& points, uint8_t teamCount)
    : TKelPacket(idTMsgGameTeamRankingNtf) {
  // All four points are written whatever teamCount is; the count follows them.
  for (int32_t p : points) WriteInt32(p);
  WriteByte(teamCount);
  FillBuffer(0xCC, 3);
}

TMsgGamePeriodicPlayerHpInfoNtf::TMsgGamePeriodicPlayerHpInfoNtf(const std::vector<TPlayerHpRec>& players)
    : TKelPacket(idTMsgGamePeriodicPlayerHpInfoNtf) {
  // Each player takes 16 bytes: ID, current HP, max HP and grade.
  WriteWord(uint16_t(players.size()));
  for (const TPlayerHpRec& p : players) {
    WriteInt32(p.ID);
    WriteInt32(p.CurrentHP);
    WriteInt32(p.MaxHP);
    WriteInt32(p.Grade);
  }
}

TMsgGameDisplayCounterNtf::TMsgGameDisplayCounterNtf(int32_t current, int32_t iconID)
    : TKelPacket(idTMsgGameDisplayCounterNtf) {
  WriteInt32(current);
  WriteInt32(iconID);
}

TMsgGameBeginCounterNtf::TMsgGameBeginCounterNtf(int32_t current, int32_t max, int32_t iconID, int32_t descType,
                                                 int32_t counterType)
    : TKelPacket(idTMsgGameBeginCounterNtf) {
  WriteInt32(current);
  WriteInt32(max);
  WriteInt32(iconID);
  WriteInt32(descType);
  WriteInt32(counterType);
}

TMsgGameShowCounterNtf::TMsgGameShowCounterNtf(int32_t max, int32_t iconID, int32_t descType, int32_t counterType,
                                               int32_t current, int32_t beginCount0, int32_t beginCount1,
                                               int32_t beginCount2)
    : TKelPacket(idTMsgGameShowCounterNtf) {
  WriteInt32(max);
  WriteInt32(iconID);
  WriteInt32(descType);
  WriteInt32(counterType);
  WriteInt32(current);
  WriteInt32(beginCount0);
  WriteInt32(beginCount1);
  WriteInt32(beginCount2);
  // Three -1 Int32s close the record.
  WriteInt32(-1);
  WriteInt32(-1);
  WriteInt32(-1);
}

TMsgGameBeginTimerNtf::TMsgGameBeginTimerNtf(int32_t timerID, int32_t startTime, int32_t visibleType)
    : TKelPacket(idTMsgGameBeginTimerNtf) {
  WriteInt32(timerID);
  WriteInt32(startTime);
  // The fixed values between the start time and the visible type, and after it, are written
  // unchanged every time.
  WriteInt32(-1);
  WriteInt32(0);
  WriteInt32(visibleType);
  WriteInt32(2);
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(-1);
  WriteInt32(-1);
  for (int i = 0; i < 4; ++i) WriteInt32(0);
}

TMsgGameDestroyObjectNtf::TMsgGameDestroyObjectNtf(int32_t objectID) : TKelPacket(idTMsgGameDestroyObjectNtf) {
  WriteInt32(objectID);
}

TMsgGameEraseObjectNtf::TMsgGameEraseObjectNtf(int32_t objectID) : TKelPacket(idTMsgGameEraseObjectNtf) {
  WriteInt32(objectID);
}

TMsgGameEpisodeResultNtf::TMsgGameEpisodeResultNtf(const std::vector<TEpisodeResultLine>& lines)
    : TKelPacket(idTMsgGameEpisodeResultNtf) {
  // The line count is written as a byte and again as the word before each of the two lists.
  // ReadEpisodeResultNtf skips the byte and reads the word.
  WriteByte(uint8_t(lines.size()));
  WriteWord(uint16_t(lines.size()));
  for (const TEpisodeResultLine& line : lines) {
    WriteInt32(line.ID);
    WriteWStr(line.Name, kNameBytes);
    WriteWord(line.TeamID);
    WriteInt32(line.EpisodePoint);
    WriteInt32(line.EpisodeRank);
  }
  WriteWord(uint16_t(lines.size()));
  // The second list repeats each line's ID with zeroed fields in the same order.
  for (const TEpisodeResultLine& line : lines) {
    WriteInt32(line.ID);
    WriteWord(0);
    WriteByte(0);
    WriteInt32(0);
    WriteInt32(0);
    WriteInt32(0);
    WriteLongBool(false);
  }
}

TMsgGameRaceEpisodeResultNtf::TMsgGameRaceEpisodeResultNtf(uint16_t teamCount, const std::array<int32_t, 4>& points,
                                                           const std::array<uint8_t, 4>& rankings,
                                                           const std::vector<TRaceResultLine>& lines)
    : TKelPacket(idTMsgGameRaceEpisodeResultNtf) {
  // A room never has more than four teams; a larger count would read past the arrays.
  if (teamCount > 4) teamCount = 4;
  WriteWord(teamCount);
  for (uint16_t t = 0; t < teamCount; ++t) {
    // Each team block is 1+3+4+1+1+2 = 12 bytes, indexed from team 0.
    WriteByte(uint8_t(t));
    FillBuffer(0xCC, 3);
    WriteInt32(points[t]);
    WriteByte(rankings[t]);
    WriteByte(0);
    FillBuffer(0xCC, 2);
  }
  WriteWord(uint16_t(lines.size()));
  // Each race line is 4+1+4+4+2 = 15 bytes with no padding.
  for (const TRaceResultLine& line : lines) {
    WriteInt32(line.ID);
    WriteByte(line.TeamID);
    WriteInt32(line.EpisodePoint);
    WriteInt32(0);
    WriteWord(0);
  }
}

// The enter notice has no body.
TMsgEnterAtsNtf::TMsgEnterAtsNtf() : TKelPacket(idTMsgEnterAtsNtf) {}

TMsgAttrEnterNtf::TMsgAttrEnterNtf(int32_t charaID) : TKelPacket(idTMsgAttrEnterNtf) {
  WriteInt32(charaID);
  WriteInt32(0);
}

TMsgLeaveAtsNtf::TMsgLeaveAtsNtf() : TKelPacket(idTMsgLeaveAtsNtf) {}

TMsgGameRevivalChar119Ans::TMsgGameRevivalChar119Ans(uint16_t rc, int32_t charaID, int32_t currentHP, int64_t taff)
    : TKelPacket(idTMsgGameRevivalChar119Ans) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteInt32(currentHP);
  // The taff is written as 64 bits.
  WriteInt64(taff);
}

TMsgGameRevivalCharNtf::TMsgGameRevivalCharNtf(int32_t charaID) : TKelPacket(idTMsgGameRevivalCharNtf) {
  WriteInt32(charaID);
  // A fixed 1 and a false long bool follow the ID.
  WriteInt32(1);
  WriteLongBool(false);
}

TMsgGameBootyBoxDoneAns::TMsgGameBootyBoxDoneAns(uint16_t rc) : TKelPacket(idTMsgGameBootyBoxDoneAns) { WriteRC(rc); }

TMsgGameRaceEpisodeResultDoneAns::TMsgGameRaceEpisodeResultDoneAns(uint16_t rc)
    : TKelPacket(idTMsgGameRaceEpisodeResultDoneAns) {
  WriteRC(rc);
}

TMsgGameTakeUpObjectAns::TMsgGameTakeUpObjectAns(int32_t charaID, int32_t objectID, uint16_t rc)
    : TKelPacket(idTMsgGameTakeUpObjectAns) {
  WriteInt32(charaID);
  WriteInt32(objectID);
  // Here the RC follows the two IDs instead of leading the message.
  WriteRC(rc);
}

TMsgGameTakeDownObjectAns::TMsgGameTakeDownObjectAns(int32_t charaID, int32_t objectID, uint16_t rc, uint16_t x,
                                                     uint16_t y)
    : TKelPacket(idTMsgGameTakeDownObjectAns) {
  WriteInt32(charaID);
  WriteInt32(objectID);
  WriteRC(rc);
  WriteWord(x);
  WriteWord(y);
}

TMsgGamePushObjectAns::TMsgGamePushObjectAns(int32_t charaID, int32_t objectID, uint16_t rc, uint16_t x, uint16_t y)
    : TKelPacket(idTMsgGamePushObjectAns) {
  WriteInt32(charaID);
  WriteInt32(objectID);
  WriteRC(rc);
  WriteWord(x);
  WriteWord(y);
}

TMsgGameStopPushObjectNtf::TMsgGameStopPushObjectNtf(int32_t charaID, int32_t objectID)
    : TKelPacket(idTMsgGameStopPushObjectNtf) {
  WriteInt32(charaID);
  WriteInt32(objectID);
}
