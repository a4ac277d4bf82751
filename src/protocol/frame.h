// TFrame: one received message as a reader sees it: its ID and its body (the frame without the
// length). Plain value; the client side of the protocol reads answers from it.
#pragma once

#include <cstdint>
#include <vector>

struct TFrame {
  uint16_t ID = 0;
  std::vector<uint8_t> Body;
};
