// The two process-wide counters that number equipment instances: plain post-increments, used
// under the global lock. The main object provides them through IItemSerials and registers itself;
// until then (and in tests) a built-in pair of counters answers.
#pragma once

#include <cstdint>

class IItemSerials {
 public:
  virtual ~IItemSerials() = default;
  virtual int64_t NextBeItemSerial() = 0;      // from 1
  virtual int64_t NextStarBeItemSerial() = 0;  // from 256
};

IItemSerials& ItemSerials();
// Registers the counters (nullptr returns to the built-in ones); the caller keeps them alive.
void SetItemSerials(IItemSerials* serials);
