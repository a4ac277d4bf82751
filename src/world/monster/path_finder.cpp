/*
 * Runs an A* search from a start cell to a goal over a map's walk grid, then follows the
 * predecessor links back from the goal to build the path stack. TPathQueue is the open list, a
 * heap of (x, y, f) entries; when indexed, Place writes each entry's heap slot into its grid cell,
 * so lowering a cost needs no scan. SearchPath fixes the order of calls: fit the grids, clear and
 * bind the queue, reset every cell state, seed the start, then alternate expanding a cell and
 * popping the next.
 */
#include "world/monster/path_finder.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "base/log.h"
#include "data/map_data.h"

namespace {
constexpr int kStraightCost = 5;
constexpr int kDiagonalCost = 7;
// Neighbour order; it decides which of equally good cells is met first.
constexpr int kSteps[8][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Octile distance. From (0,0) to (4,1): dx=4, dy=1, giving 5*3 + 7*1 = 22, the cost of one
// diagonal and three straight steps on an open grid.
int Heuristic(int x, int y, int gx, int gy) {
  int dx = std::abs(gx - x), dy = std::abs(gy - y);
  return kStraightCost * std::abs(dx - dy) + kDiagonalCost * std::min(dx, dy);
}
}  // namespace

// Reallocates only when the size changes; otherwise old node data stays, which is why SearchPath
// resets the states itself.
void TPathGrids::Fit(int width, int height) {
  if (width == Width && height == Height) return;
  Width = width;
  Height = height;
  WorkData.assign(size_t(width) * size_t(height), TPathCell{});
  WorkStats.assign(size_t(width) * size_t(height), TCellStatus::csEmpty);
}

// Slot 0 is unused, so a parent sits at s/2 and its children at 2s and 2s+1.
TPathQueue::TPathQueue(bool indexed) : FIndexed(indexed), FNodes(kCapacity + 1) {}

// Every move of an entry goes through here, so an indexed cell's Slot follows its entry.
void TPathQueue::Place(int slot, const TPathNode& node) {
  FNodes[slot] = node;
  if (FIndexed && FGrids) FGrids->Cell(node.X, node.Y).Slot = slot;
}

void TPathQueue::SiftUp(int slot) {
  while (slot > 1 && FNodes[slot / 2].Costs > FNodes[slot].Costs) {
    TPathNode parent = FNodes[slot / 2];
    Place(slot / 2, FNodes[slot]);
    Place(slot, parent);
    slot /= 2;
  }
}

bool TPathQueue::Add(uint16_t x, uint16_t y, int32_t costs) {
  if (Full()) return false;
  ++FCount;
  Place(FCount, {x, y, costs});
  SiftUp(FCount);
  return true;
}

void TPathQueue::Pop(uint16_t& x, uint16_t& y, int32_t& costs) {
  if (FCount == 0) {
    x = y = 0;
    costs = 0;
    return;
  }
  x = FNodes[1].X;
  y = FNodes[1].Y;
  costs = FNodes[1].Costs;
  Place(1, FNodes[FCount]);
  --FCount;
  int k = 1;
  while (2 * k <= FCount) {
    int child = 2 * k;
    // The right child on equal costs.
    if (child + 1 <= FCount && FNodes[child + 1].Costs <= FNodes[child].Costs) ++child;
    if (FNodes[child].Costs >= FNodes[k].Costs) break;
    TPathNode entry = FNodes[k];
    Place(k, FNodes[child]);
    Place(child, entry);
    k = child;
  }
}

// A Slot can be stale (left by an earlier search or an entry already popped). It is trusted only
// when it lies within the live count and that slot holds the same coordinates. Only sifts up, so
// it serves lowered costs only.
bool TPathQueue::UpdateNodeAt(uint16_t x, uint16_t y, int32_t costs) {
  int slot = 0;
  if (FIndexed && FGrids) {
    int s = FGrids->Cell(x, y).Slot;
    if (s >= 1 && s <= FCount && FNodes[s].X == x && FNodes[s].Y == y) slot = s;
  } else {
    for (int i = 1; i <= FCount; ++i) {
      if (FNodes[i].X == x && FNodes[i].Y == y) {
        slot = i;
        break;
      }
    }
  }
  if (slot == 0) {
    LogError("NodeUpdateError (" + std::to_string(x) + "," + std::to_string(y) + ")");
    return false;
  }
  FNodes[slot].Costs = costs;
  SiftUp(slot);
  return true;
}

bool SearchPath(const TMapData& map, bool goalFree, TPathGrids& grids, TPathQueue& queue,
                TMapPoint start, TMapPoint goal, TPath& path) {
  if (!goalFree) return false;
  path.clear();
  try {
    int width = map.Width(), height = map.Height();
    // Only the start is checked against the map size before the grids are indexed.
    if (start.X >= width || start.Y >= height) return false;
    grids.Fit(width, height);
    queue.Clear();
    queue.Bind(&grids);
    std::fill(grids.WorkStats.begin(), grids.WorkStats.end(), TCellStatus::csEmpty);
    // The start is never queued. It is the first current cell, with cost 0.
    grids.Cell(start.X, start.Y) = {start.X, start.Y, 0, 0, 0};
    grids.Stat(start.X, start.Y) = TCellStatus::csCurrent;
    uint16_t cx = start.X, cy = start.Y;
    int32_t popped = 0;
    int counter = 0;
    bool found = false;
    do {
      ++counter;
      int32_t g = grids.Cell(cx, cy).Cost;
      for (const auto& step : kSteps) {
        int nx = cx + step[0], ny = cy + step[1];
        if (!map.CanMove(nx, ny)) continue;
        int32_t g2 = g + (step[0] != 0 && step[1] != 0 ? kDiagonalCost : kStraightCost);
        int32_t f2 = g2 + Heuristic(nx, ny, goal.X, goal.Y);
        TPathCell& cell = grids.Cell(nx, ny);
        TCellStatus& stat = grids.Stat(nx, ny);
        if (stat == TCellStatus::csEmpty) {
          // The goal counts as found as soon as it is first reached and queued, not when it is
          // popped. The rest of this cell's neighbours are still handled before the loop ends.
          if (nx == goal.X && ny == goal.Y) found = true;
          // A full heap ends the search as if there were no path.
          if (!queue.Add(uint16_t(nx), uint16_t(ny), f2)) return false;
          stat = TCellStatus::csOpen;
          cell.PrevX = cx;
          cell.PrevY = cy;
          cell.Cost = g2;
          cell.Score = f2;
        } else if (g2 < cell.Cost) {
          if (stat == TCellStatus::csOpen) queue.UpdateNodeAt(uint16_t(nx), uint16_t(ny), f2);
          cell.PrevX = cx;
          cell.PrevY = cy;
          cell.Cost = g2;
          cell.Score = f2;
        }
      }
      grids.Stat(cx, cy) = TCellStatus::csClosed;
      // Any queued entry has f of at least 5, so a popped cost of 0 can only come from an empty
      // heap. That is what ends the loop.
      queue.Pop(cx, cy, popped);
    } while (!found && popped != 0 && counter <= kPathExpansionLimit);
    if (!found) return false;
    // Goal first, start last. For start (0,0) and goal (2,0) through (1,0), the pushes are (2,0),
    // (1,0), (0,0); after pop_back, (1,0) is at the back as the next step.
    path.push_back(goal);
    uint16_t x = goal.X, y = goal.Y;
    // Bounded by the cells of the map, so damaged node data cannot loop for ever.
    for (size_t guard = grids.WorkData.size(); guard > 0; --guard) {
      if (x == start.X && y == start.Y) break;
      const TPathCell& cell = grids.Cell(x, y);
      x = cell.PrevX;
      y = cell.PrevY;
      grids.Stat(x, y) = TCellStatus::csFinalPath;
      path.push_back({x, y});
    }
    if (path.size() < 2 || !(path.back() == start)) {
      path.clear();
      return false;
    }
    path.pop_back();  // the start itself is not a step
    return true;
  } catch (const std::exception&) {
    LogError("経路探索中に問題が発生しました.");
    path.clear();
    return false;
  }
}
