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
  float FX = 0, FY = 0;
  int32_t FObjectID = 0;
  int32_t FShellID = 0;
  int32_t FHasAction = 0;
  int32_t FActionType = 0;
  int32_t FValue24 = 0;
  int32_t FHasHP = 0;
  int32_t FCurrentHp = 0;
  int32_t FMaxHp = 0;
  int32_t FValue28 = 0;
  int32_t FDir = 0;
  bool FIsServerCreated = false;
  bool CanTake = false;
  bool CanPush = false;
  bool CanDestroy = false;
  TField* FField = nullptr;     // the field that owns it
  TChara* FKeeper = nullptr;    // the character carrying it, if any

  // The cell the object lies on: its coordinates rounded half away from zero.
  int32_t CellX() const { return int32_t(std::lround(FX)); }
  int32_t CellY() const { return int32_t(std::lround(FY)); }
};
