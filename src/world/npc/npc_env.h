// TNpcEnv: what NPC actions and scripts reach beyond the character they serve: the game data,
// the world fields, the script library, the world clock and player count, a send to every
// player, the millisecond clock and the per-request caps. Filled once by the game world (tests
// build their own); read under the global lock.
#pragma once

#include <cstdint>
#include <functional>

#include "protocol/kel_packet.h"

class TFieldList;
class TNpcScoreLibrary;
class TRandom;
class TGameData;

struct TNpcEnv {
  // A request's NPC work stops with the infinite-loop line after this many milliseconds...
  static constexpr uint32_t kTimeLimitMs = 1000;
  // ...or after this many script instructions, whichever comes first: the work runs under the
  // global lock, so the instruction cap bounds the stall every player sees far below a second.
  static constexpr int64_t kDefaultMaxInstructions = 100000;
  // Blocks (conditions, cases, calls) open at once; calls that recurse end at this depth.
  static constexpr size_t kMaxBlockDepth = 256;

  const TGameData* Data = nullptr;
  TFieldList* Fields = nullptr;
  const TNpcScoreLibrary* Library = nullptr;
  std::function<int()> PlayerCount;
  std::function<uint8_t()> WorldTime;
  std::function<void(uint8_t)> SetWorldTime;
  std::function<void(const IKelPacket&)> SendToAll;
  // The world's random source (the script's rnd); required.
  TRandom* Random = nullptr;
  // The millisecond clock; TickCount when empty.
  std::function<uint32_t()> Clock;
  int64_t MaxInstructions = kDefaultMaxInstructions;

  uint32_t Now() const;
};
