// The monsters' path finder: an A* search over a field's eight-connected walk grid with integer
// costs (5 straight, 7 diagonal), a fixed-capacity binary heap as open list and a bound on the
// expansions. TPathQueue is the heap; TPathGrids the scratch node data of one field (owned by
// the field, sized on its first search). Used under the global lock, one search at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/points.h"

class TField;
class TMapData;

enum class TCellStatus : uint8_t { csEmpty, csOpen, csClosed, csCurrent, csFinalPath, csCellNow };

struct TPathCell {
  uint16_t PrevX = 0, PrevY = 0;
  int32_t Cost = 0;   // g: from the start
  int32_t Score = 0;  // f = g + h
  int32_t Slot = 0;   // the cell's heap slot while it is open (indexed queues only)
};

struct TPathNode {
  uint16_t X = 0, Y = 0;
  int32_t Costs = 0;
};

// Node data and states of every cell of one map.
struct TPathGrids {
  int Width = 0, Height = 0;
  std::vector<TPathCell> WorkData;
  std::vector<TCellStatus> WorkStats;
  void Fit(int width, int height);
  TPathCell& Cell(int x, int y) { return WorkData[size_t(y) * size_t(Width) + size_t(x)]; }
  TCellStatus& Stat(int x, int y) { return WorkStats[size_t(y) * size_t(Width) + size_t(x)]; }
};

// A binary min-heap on Costs with 1-based slots. Popping sifts down taking the smaller child (the
// right one on equal costs) while it is strictly smaller; adding and lowering sift up past strictly
// greater parents only, so equal costs keep the order that decides the monsters' paths.
class TPathQueue {
 public:
  static constexpr int kCapacity = 20000;
  // indexed: lowering a cost finds the entry through the cell's slot instead of a linear scan;
  // the order of the heap is the same either way.
  explicit TPathQueue(bool indexed = true);

  int Capacity() const { return kCapacity; }
  int Count() const { return FCount; }
  bool Full() const { return FCount >= kCapacity; }
  void Clear() { FCount = 0; }
  // The grids the indexed queue keeps slots in (set by the search).
  void Bind(TPathGrids* grids) { FGrids = grids; }
  // Fails (false) on a full heap and changes nothing.
  bool Add(uint16_t x, uint16_t y, int32_t costs);
  // (0, 0, 0) from an empty heap.
  void Pop(uint16_t& x, uint16_t& y, int32_t& costs);
  // False (and an error-log line) when no entry has these coordinates.
  bool UpdateNodeAt(uint16_t x, uint16_t y, int32_t costs);

 private:
  void Place(int slot, const TPathNode& node);
  void SiftUp(int slot);

  bool FIndexed;
  int FCount = 0;
  std::vector<TPathNode> FNodes;  // [1..kCapacity]
  TPathGrids* FGrids = nullptr;
};

// A path is a stack: the next cell to step to at the back, the goal at the front; the start is
// not in it.
using TPath = std::vector<TMapPoint>;

constexpr int kPathExpansionLimit = 18000;

// Searches from start to goal on map. goalFree is the field's verdict on the goal cell (monsters
// and objects included); the way there consults only the map. True with the path filled; false
// with it empty when the goal is refused or unreachable, the expansion bound is reached or the
// heap is full.
bool SearchPath(const TMapData& map, bool goalFree, TPathGrids& grids, TPathQueue& queue,
                TMapPoint start, TMapPoint goal, TPath& path);
