// Helpers over the frames a test has received: those of one message ID, and the IDs in order.
// Free functions over plain values.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/frame.h"

// The frames of that ID among frames, in order.
std::vector<TFrame> OfID(const std::vector<TFrame>& frames, uint16_t id);
// The frames' IDs, in order.
std::vector<uint16_t> IDs(const std::vector<TFrame>& frames);
