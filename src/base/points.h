// Position records carried on the wire: a map cell, a signed point, and a client's move order.
// Plain values.
#pragma once

#include <cstdint>

struct TMapPoint {
  uint16_t X = 0;
  uint16_t Y = 0;
  // The record as one 32-bit value, X in the low word.
  uint32_t AsInt() const { return uint32_t(X) | (uint32_t(Y) << 16); }
  static TMapPoint FromInt(uint32_t v) { return {uint16_t(v & 0xFFFF), uint16_t(v >> 16)}; }
  friend bool operator==(const TMapPoint&, const TMapPoint&) = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TNextPoint {
  TMapPoint CurPoint;
  int8_t NextX = 0;
  int8_t NextY = 0;
  uint16_t Padding = 0;  // carried by the client, not used
  friend bool operator==(const TNextPoint&, const TNextPoint&) = default;
};
