// TWarpGate: a gate of a field that moves a character to a cell of another field. Owned by its
// field's gate dictionary; read under the global lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

struct TWarpGate {
  int32_t ID = 0;
  int32_t X = 0, Y = 0;
  int32_t Shell = 0;
  int32_t ClientID = 0;
  int32_t Dir = 0;
  int32_t DestFieldID = 0;
  uint16_t DestX = 0, DestY = 0;
};

// Gates keyed by their ID; owns them.
using TWarpGateList = std::map<int32_t, std::unique_ptr<TWarpGate>>;
