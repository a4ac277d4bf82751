// The checks a reported position must pass before the server takes it: inside the map, walkable,
// and within a walk of the cell the server holds; a step vector of at most one cell each way.
// And how often a refused client may be put back on the server's cell. Under the global lock.
#pragma once

#include <cstdint>

#include "base/points.h"

class TChara;

// How far (in cells, along either axis) a reported cell may lie from the cell the server holds.
// A walking client reports at least every move interval (400 ms); a character walks about four
// cells a second at movement factor 1, and the speed command allows factors up to 5, so between
// two reports it covers at most 0.4 s x 4 x 5 = 8 cells. Anything farther is not a walk.
constexpr int kMaxReportDistance = 8;

// Inside the character's map, walkable (when it stands in a field), and within
// kMaxReportDistance of the server's position.
bool IsAcceptableCell(const TChara& chara, TMapPoint cell);
// The step's start cell is acceptable and its vector is -1..1 on both axes.
bool IsAcceptableStep(const TChara& chara, const TNextPoint& step);

// The least time between two position corrections to one character: a client that keeps
// reporting refused cells (a wall it walks into, a lagging connection) is put back once per
// interval, not once per report.
constexpr uint32_t kPosCorrectionIntervalMs = 500;

// Whether a correction may go to the character at `now` (milliseconds); when it may, `now`
// becomes the time of its last correction.
bool TakePosCorrectionTurn(TChara& chara, uint32_t now);
