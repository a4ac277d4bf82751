/*
 * A map's walkability grid in one flat byte vector, row by row at y * width + x. SetSize and
 * Assign set its dimensions, and UpdateCenterPoint searches outward from the middle for a walkable
 * centre.
 */
#include "data/map_data.h"

#include <algorithm>
#include <stdexcept>

void TMapData::SetSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument("map size out of range");
  }
  FWidth = width;
  FHeight = height;
  // size_t product, because 65535 * 65535 = 4,294,836,225 would overflow int32.
  FData.assign(size_t(width) * size_t(height), 0);
}

void TMapData::SetCell(int32_t x, int32_t y, bool walkable) {
  if (x >= 0 && x < FWidth && y >= 0 && y < FHeight) FData[size_t(y) * FWidth + x] = walkable;
}

void TMapData::Assign(int32_t width, int32_t height, std::string_view cells) {
  SetSize(width, height);
  // SetSize has already resized and blocked the grid, so a mismatch throws with the grid left
  // blank at the new size.
  if (cells.size() != FData.size()) throw std::invalid_argument("map cells do not fit its size");
  std::transform(cells.begin(), cells.end(), FData.begin(), [](char cell) { return uint8_t(cell != 0); });
}

void TMapData::UpdateCenterPoint() {
  const int32_t cx = FWidth / 2;
  const int32_t cy = FHeight / 2;
  FCenterPoint = {uint16_t(cx), uint16_t(cy)};
  auto found = [this](int32_t x, int32_t y) {
    if (!CanMove(x, y)) return false;
    FCenterPoint = {uint16_t(x), uint16_t(y)};
    return true;
  };
  // For 5 x 5, cx = cy = 2 and i, j take 0..1; the first probe is the middle cell (2,2). With a
  // side of 1, cx or cy is 0 and no cell is probed.
  for (int32_t i = 0; i < cx; ++i) {
    for (int32_t j = 0; j < cy; ++j) {
      for (int32_t k = -i; k <= i; ++k) {
        if (found(cx + k, cy - j) || found(cx + k, cy + j)) return;
      }
      for (int32_t k = -j; k <= j; ++k) {
        if (found(cx - i, cy + k) || found(cx + i, cy + k)) return;
      }
    }
  }
}
