// TWarpGate: a gate of a field that moves a character to a cell of another field. Owned by its
// field's gate dictionary; read under the global lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "protocol/messages/trigger_action_packets.h"

// What a client is told of the gate (ID, place, shell, destination field), and the cell it leads to.
struct TWarpGate : TWarpGateInfo {
  uint16_t DestX = 0, DestY = 0;
};

// Gates keyed by their ID; owns them.
using TWarpGateList = std::map<int32_t, std::unique_ptr<TWarpGate>>;
