// The episode play messages of the attraction service: play start, episode information, who
// enters and leaves, minimap, team points and rankings, periodic HP, counters, the timer, object
// notices and results. Built from plain values (the world's records are made in
// world/wire_records), immutable afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/points.h"
#include "protocol/kel_packet.h"

// One player as the episode messages show it.
struct TEpisodePlayerRec {
  // WritePlayer writes these fields in this order, with two pad bytes after TeamID and a trailing
  // -1 after TelNumber.
  int32_t ID = 0;
  // The name goes into a fixed 26-byte field.
  std::string Name;
  uint8_t Sex = 0;
  uint8_t Grade = 0;
  uint8_t WeaponType = 0;  // 0 without a weapon
  // TeamID is one byte here, while TEpisodeResultLine uses a 16-bit team.
  uint8_t TeamID = 0;
  int32_t TelNumber = 0;
};

struct TEpisodeInfoRec {
  int32_t EpisodeID = 0;
  int32_t Kind = 0;
  // CanPK also picks the third limit: 3 when false, the largest Int32 when true.
  bool CanPK = false;
  // The title is the only field written with its own length.
  std::string Title;
  // The player count is sent as 16 bits.
  std::vector<TEpisodePlayerRec> Players;
};

struct TPlayerHpRec {
  // Each entry takes 16 bytes in 31204.
  int32_t ID = 0;
  int32_t CurrentHP = 0;
  int32_t MaxHP = 0;
  int32_t Grade = 0;
};

struct TEpisodeResultLine {
  // TMsgGameEpisodeResultNtf writes these fields and ReadEpisodeResultNtf reads them back in the
  // same order.
  int32_t ID = 0;
  std::string Name;
  uint16_t TeamID = 0;
  int32_t EpisodePoint = 0;
  // The rank appears only in the first list; the second list writes zeros.
  int32_t EpisodeRank = 0;
};

struct TRaceResultLine {
  // A race line is 15 bytes, with TeamID as a single byte.
  int32_t ID = 0;
  uint8_t TeamID = 0;
  int32_t EpisodePoint = 0;
};

// 30420
class TMsgAttrPlayStartNtf : public TKelPacket {
 public:
  // teamCount is one byte followed by three bytes of 0xCC.
  TMsgAttrPlayStartNtf(int32_t charaID, TMapPoint position, uint8_t teamCount);
};

// 31157
class TMsgGameEpisodeInfoNtf : public TKelPacket {
 public:
  // ReadEpisodeInfoNtf reads this message back on the client side.
  explicit TMsgGameEpisodeInfoNtf(const TEpisodeInfoRec& info);
};

// 31158
class TMsgGameEpisodeCharEnterNtf : public TKelPacket {
 public:
  explicit TMsgGameEpisodeCharEnterNtf(const TEpisodePlayerRec& player);
};

// 31159
class TMsgGameEpisodeCharLeaveNtf : public TKelPacket {
 public:
  explicit TMsgGameEpisodeCharLeaveNtf(int32_t charaID);
};

// 31136: display type 1 normal, 2 players may fight each other.
class TMsgGameChgMinimapNtf : public TKelPacket {
 public:
  TMsgGameChgMinimapNtf(int32_t minimapID, int32_t displayType);
};

// 31160
class TMsgGameTeamPointNtf : public TKelPacket {
 public:
  TMsgGameTeamPointNtf(uint8_t team, int32_t points);
};

// 31176
class TMsgGameTeamRankingNtf : public TKelPacket {
 public:
  // Every one of the four points is written, even when teamCount is smaller.
  TMsgGameTeamRankingNtf(const std::array<int32_t, 4>& points, uint8_t teamCount);
};

// 31204
class TMsgGamePeriodicPlayerHpInfoNtf : public TKelPacket {
 public:
  explicit TMsgGamePeriodicPlayerHpInfoNtf(const std::vector<TPlayerHpRec>& players);
};

// 31065
class TMsgGameDisplayCounterNtf : public TKelPacket {
 public:
  TMsgGameDisplayCounterNtf(int32_t current, int32_t iconID);
};

// 31120
class TMsgGameBeginCounterNtf : public TKelPacket {
 public:
  TMsgGameBeginCounterNtf(int32_t current, int32_t max, int32_t iconID, int32_t descType, int32_t counterType);
};

// 31123
class TMsgGameShowCounterNtf : public TKelPacket {
 public:
  TMsgGameShowCounterNtf(int32_t max, int32_t iconID, int32_t descType, int32_t counterType, int32_t current,
                         int32_t beginCount0, int32_t beginCount1, int32_t beginCount2);
};

// 31122
class TMsgGameBeginTimerNtf : public TKelPacket {
 public:
  TMsgGameBeginTimerNtf(int32_t timerID, int32_t startTime, int32_t visibleType);
};

// 31162
class TMsgGameDestroyObjectNtf : public TKelPacket {
 public:
  explicit TMsgGameDestroyObjectNtf(int32_t objectID);
};

// 31163
class TMsgGameEraseObjectNtf : public TKelPacket {
 public:
  explicit TMsgGameEraseObjectNtf(int32_t objectID);
};

// 31090: one-team episodes.
class TMsgGameEpisodeResultNtf : public TKelPacket {
 public:
  explicit TMsgGameEpisodeResultNtf(const std::vector<TEpisodeResultLine>& lines);
};

// 31161: episodes with several teams.
class TMsgGameRaceEpisodeResultNtf : public TKelPacket {
 public:
  // teamCount is clamped to 4, and points and rankings are taken by team index from 0.
  TMsgGameRaceEpisodeResultNtf(uint16_t teamCount, const std::array<int32_t, 4>& points,
                               const std::array<uint8_t, 4>& rankings, const std::vector<TRaceResultLine>& lines);
};

// --- Attraction service ---

// 21012
class TMsgEnterAtsNtf : public TKelPacket {
 public:
  // No body.
  TMsgEnterAtsNtf();
};

// 31203
class TMsgAttrEnterNtf : public TKelPacket {
 public:
  explicit TMsgAttrEnterNtf(int32_t charaID);
};

// 21013
class TMsgLeaveAtsNtf : public TKelPacket {
 public:
  // No body.
  TMsgLeaveAtsNtf();
};

// 31054
class TMsgGameRevivalChar119Ans : public TKelPacket {
 public:
  // The taff is written as 64 bits after the HP.
  TMsgGameRevivalChar119Ans(uint16_t rc, int32_t charaID, int32_t currentHP, int64_t taff);
};

// 31205
class TMsgGameRevivalCharNtf : public TKelPacket {
 public:
  explicit TMsgGameRevivalCharNtf(int32_t charaID);
};

// 31093
class TMsgGameBootyBoxDoneAns : public TKelPacket {
 public:
  explicit TMsgGameBootyBoxDoneAns(uint16_t rc);
};

// 31167
class TMsgGameRaceEpisodeResultDoneAns : public TKelPacket {
 public:
  explicit TMsgGameRaceEpisodeResultDoneAns(uint16_t rc);
};

// 31109
class TMsgGameTakeUpObjectAns : public TKelPacket {
 public:
  // The RC is written after the two IDs.
  TMsgGameTakeUpObjectAns(int32_t charaID, int32_t objectID, uint16_t rc);
};

// 31111: the character ID is -1 without one; X, Y the object's cell.
class TMsgGameTakeDownObjectAns : public TKelPacket {
 public:
  // X and Y are words written after the RC.
  TMsgGameTakeDownObjectAns(int32_t charaID, int32_t objectID, uint16_t rc, uint16_t x, uint16_t y);
};

// 31127: the failure form carries the cell 0, 0.
class TMsgGamePushObjectAns : public TKelPacket {
 public:
  // Same layout as the take-down answer: IDs, RC, then the cell.
  TMsgGamePushObjectAns(int32_t charaID, int32_t objectID, uint16_t rc, uint16_t x, uint16_t y);
};

// 31128
class TMsgGameStopPushObjectNtf : public TKelPacket {
 public:
  TMsgGameStopPushObjectNtf(int32_t charaID, int32_t objectID);
};
