// TMapData: the walkability grid of one map, one byte per cell, with its centre point (a walkable
// cell near the middle). The map database owns the loaded grids; each field owns a clone of its
// own. Read and changed under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/points.h"

class TMapData {
 public:
  // Cells are addressed by 16-bit coordinates, so no side may be longer.
  static constexpr int32_t kMaxSide = 65535;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TMapPoint CenterPoint() const { return FCenterPoint; }

  // False outside the grid; otherwise whether the cell is walkable.
  bool CanMove(int32_t x, int32_t y) const {
    return x >= 0 && x < FWidth && y >= 0 && y < FHeight && FData[size_t(y) * FWidth + x] != 0;
  }
  // Sets the size with every cell blocked. Throws std::invalid_argument for a side below 0 or
  // above kMaxSide.
  void SetSize(int32_t width, int32_t height);
  // Cells outside the grid are ignored.
  void SetCell(int32_t x, int32_t y, bool walkable);
  // Sets the size and every cell at once from one byte per cell, row after row (non-zero is
  // walkable). Throws std::invalid_argument as SetSize does, or when the bytes are not
  // width * height.
  void Assign(int32_t width, int32_t height, std::string_view cells);
  // Searches the centre point: outward from the middle cell over growing rectangles (top and
  // bottom rows left to right, then left and right columns top to bottom); the middle cell when
  // none of them has a walkable cell. The outermost rows and columns are never reached.
  void UpdateCenterPoint();

  std::unique_ptr<TMapData> Clone() const { return std::make_unique<TMapData>(*this); }

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TMapPoint FCenterPoint;
  std::vector<uint8_t> FData;  // row after row, 1 = walkable
};
