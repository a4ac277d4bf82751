// TEpisodeObject: an object placed in an episode field (a box to carry, a block to push, a target
// to destroy). Owned by its field; the episode logic drives it. Used under the global lock.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/points.h"

class TChara;
class TField;

class TEpisodeObject {
 public:
  float X = 0, Y = 0;
  int32_t ObjectID = 0;
  int32_t ShellID = 0;
  int32_t HasAction = 0;
  int32_t ActionType = 0;
  int32_t Value24 = 0;
  int32_t HasHP = 0;
  int32_t CurrentHp = 0;
  int32_t MaxHp = 0;
  int32_t Value28 = 0;
  int32_t Dir = 0;
  bool IsServerCreated = false;
  bool CanTake = false;
  bool CanPush = false;
  bool CanDestroy = false;
  TField* Field = nullptr;   // the field that owns it
  TChara* Keeper = nullptr;  // the character carrying it, if any

  // The cell the object lies on: its coordinates rounded half away from zero.
  int32_t CellX() const { return int32_t(std::lround(X)); }
  int32_t CellY() const { return int32_t(std::lround(Y)); }
};
