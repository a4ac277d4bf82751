// TSpawner: an event that spawns one wave of episode monsters on a field cell, one every 6
// frames. Its monsters hold it too (counted); when the last reference goes and it was not
// terminated, the next wave's spawner is appended to the instance. All under the global lock.
#pragma once

#include <cstdint>
#include <memory>

#include "places/episode/episode_event.h"

class TEpisodeInstance;
class TField;

struct TSpawnSettings {
  int32_t MonsterType = 0;
  int32_t MonsterCount = 0;  // monsters per wave
  int32_t X = 0, Y = 0;
  TField* Field = nullptr;
  // n > 0: n waves in all; -1: waves without end; 0: a single wave.
  int32_t RepeatCount = 0;
  int32_t ManualMaxHp = 0, ManualAtk = 0, MotionType = -1;  // applied when positive
};

class TSpawner : public TCustomEpisodeEvent, public std::enable_shared_from_this<TSpawner> {
 public:
  static constexpr int32_t kSpawnFrames = 6;

  TSpawner(TEpisodeInstance& instance, const TSpawnSettings& settings, int32_t frame = 0);
  ~TSpawner() override;

  void Update() override;
  // No further wave; the spawner is finished.
  void Terminate();
  const TSpawnSettings& Settings() const { return FSettings; }
  int32_t MonsterCount() const { return FMonsterCount; }

 private:
  TEpisodeInstance& FInstance;
  TSpawnSettings FSettings;
  int32_t FMonsterCount;
  int32_t FFrame;
  bool FTerminated = false;
};
