// Walks a wire layout over bytes: reads a body field by field into named values with their byte
// ranges, or writes a body from named values. The tests hold the writers and readers to the
// layouts with it, and the frame recorder finds the secret fields with it. Plain functions,
// any thread.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/wire_layout.h"

// An integer, a float or a text (UTF-8).
using TWireScalar = std::variant<int64_t, double, std::string>;

struct TWireValue {
  std::string Path;  // "Chara.Name", "World[3].Code"
  TWireScalar Value;
  size_t Offset = 0, Size = 0;  // within the body
  TWireType Type = TWireType::wtI32;
  bool Secret = false;
};

struct TWireReading {
  std::vector<TWireValue> Values;  // padding is left out
  size_t Consumed = 0;
  bool Complete = false;  // the layout fitted in the body (it may leave bytes over)
  // The layout fitted and accounted for every byte.
  bool Exact(size_t bodySize) const { return Complete && Consumed == bodySize; }
  // The value at this path; throws std::out_of_range when there is none.
  const TWireScalar& At(const std::string& path) const;
};

TWireReading ReadWire(const TWireRecord& layout, std::span<const uint8_t> body);

// A body from values by path; a field without a value is zero or empty, padding is zero. A
// counted array has as many elements as its count field's value.
std::vector<uint8_t> WriteWire(const TWireRecord& layout, const std::map<std::string, TWireScalar>& values);
