#include "map_route.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

int CellDistance(TMapPoint a, TMapPoint b) {
  return std::max(std::abs(int(a.X) - int(b.X)), std::abs(int(a.Y) - int(b.Y)));
}

namespace {
// The free cells reachable from a cell in one step, corners not cut.
template <typename F>
void ForEachStep(const TMapData& map, int x, int y, F&& visit) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, ny = y + dy;
      if ((dx == 0 && dy == 0) || !map.CanMove(nx, ny)) continue;
      if (dx != 0 && dy != 0 && (!map.CanMove(x + dx, y) || !map.CanMove(x, y + dy))) continue;
      visit(nx, ny);
    }
}
}  // namespace

std::optional<TMapPoint> NextHop(const TMapData& map, TMapPoint from, TMapPoint to, int near) {
  if (CellDistance(from, to) <= near) return from;
  const int w = map.Width(), h = map.Height();
  if (!map.CanMove(from.X, from.Y)) return std::nullopt;
  // Breadth first from the start; the first cell reached within `near` of the goal ends it, so
  // a goal on a wall is met at the free cells around it.
  std::vector<int> cameFrom(size_t(w) * size_t(h), -1);
  auto index = [w](int x, int y) { return y * w + x; };
  std::deque<int> open{index(from.X, from.Y)};
  cameFrom[size_t(open.front())] = open.front();
  int reached = -1;
  while (!open.empty() && reached < 0) {
    int at = open.front();
    open.pop_front();
    ForEachStep(map, at % w, at / w, [&](int nx, int ny) {
      int next = index(nx, ny);
      if (reached >= 0 || cameFrom[size_t(next)] >= 0) return;
      cameFrom[size_t(next)] = at;
      if (CellDistance({uint16_t(nx), uint16_t(ny)}, to) <= near) reached = next;
      open.push_back(next);
    });
  }
  if (reached < 0) return std::nullopt;
  std::vector<int> way;  // goal first, the start left out
  for (int at = reached; at != index(from.X, from.Y); at = cameFrom[size_t(at)]) way.push_back(at);
  int hop = way[way.size() > size_t(kHopCells) ? way.size() - kHopCells : 0];
  return TMapPoint{uint16_t(hop % w), uint16_t(hop / w)};
}

std::optional<TMapPoint> EscapeHop(const TMapData& map, TMapPoint from, const std::vector<TMapPoint>& threats) {
  auto clearance = [&](TMapPoint cell) {
    int nearest = 1 << 30;
    for (TMapPoint t : threats) nearest = std::min(nearest, CellDistance(cell, t));
    return nearest;
  };
  if (!map.CanMove(from.X, from.Y)) return std::nullopt;
  // Breadth first, eight steps deep; the cells in the order reached.
  std::vector<std::pair<TMapPoint, int>> reached{{from, 0}};
  std::vector<bool> seen(size_t(map.Width()) * size_t(map.Height()), false);
  seen[size_t(from.Y) * size_t(map.Width()) + from.X] = true;
  for (size_t i = 0; i < reached.size(); ++i) {
    TMapPoint cell = reached[i].first;
    int depth = reached[i].second;
    if (depth == kHopCells) continue;
    ForEachStep(map, cell.X, cell.Y, [&](int nx, int ny) {
      size_t at = size_t(ny) * size_t(map.Width()) + size_t(nx);
      if (seen[at]) return;
      seen[at] = true;
      reached.push_back({TMapPoint{uint16_t(nx), uint16_t(ny)}, depth + 1});
    });
  }
  std::optional<TMapPoint> best;
  int bestClearance = clearance(from);
  for (const auto& entry : reached)
    if (int c = clearance(entry.first); c > bestClearance) best = entry.first, bestClearance = c;
  return best;
}
