// TEpisodeEnv: what an episode instance reaches outside itself (the game data, the way back to
// the school service, the clock, the episodes' texts), made once by the game world; and
// TEpisodeRoomInfo, what the instance keeps of the room that started it. Read under the global lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TChara;
class TRandom;
class TGameData;

struct TEpisodeEnv {
  const TGameData* Data = nullptr;
  // Sends the character's client the leave notice and the school service's address (set by the
  // services; without it nobody is sent anywhere).
  std::function<void(TChara&)> SendToSchool;
  // The world's random source, handed to the instance's fields; required.
  TRandom* Random = nullptr;
  // Milliseconds; the HP broadcast and the episode stopwatch read it.
  std::function<uint32_t()> Now;
  // An episode's text under a key; empty when the texts have none.
  std::function<std::string(int32_t episodeID, const std::string& key)> Line;
};

// Fixed once the room has started.
struct TEpisodeRoomInfo {
  int32_t EpisodeID = 0;
  int32_t Kind = 0;  // the episode row's kind
  bool CanPK = false;
  int32_t TeamCount = 1;
  std::string Title;
};
