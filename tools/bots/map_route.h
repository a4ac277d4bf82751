// Walking an episode's map as a player does: hops of at most eight cells (what the server takes
// as one position report) along a shortest way over free floor, corners not cut. Pure functions
// over a loaded map grid; any thread.
#pragma once

#include <optional>
#include <vector>

#include "base/points.h"
#include "data/map_data.h"

// The most cells a reported position may lie from the last one the server holds.
constexpr int kHopCells = 8;

// Chebyshev distance: the steps between two cells, diagonals counting one.
int CellDistance(TMapPoint a, TMapPoint b);

// The next hop from `from` along a shortest way to a free cell within `near` cells of `to`:
// `from` itself once there, nothing when no way leads there.
std::optional<TMapPoint> NextHop(const TMapData& map, TMapPoint from, TMapPoint to, int near = 0);

// The cell within one hop of `from` (a way of at most eight steps over free floor) farthest from
// the nearest of `threats`, when that is farther than `from` is; nothing when no cell is.
std::optional<TMapPoint> EscapeHop(const TMapData& map, TMapPoint from, const std::vector<TMapPoint>& threats);
