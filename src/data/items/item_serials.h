// The counters that number equipment instances: IItemSerials is what item lists draw new numbers
// from, TItemSerials the plain post-incrementing pair the game world owns and hands to them.
// Used under the global lock.
#pragma once

#include <cstdint>

class IItemSerials {
 public:
  virtual ~IItemSerials() = default;
  virtual int64_t NextBeItemSerial() = 0;      // from 1
  virtual int64_t NextStarBeItemSerial() = 0;  // from 256
};

class TItemSerials : public IItemSerials {
 public:
  int64_t NextBeItemSerial() override { return FBeItem++; }
  int64_t NextStarBeItemSerial() override { return FStarBeItem++; }

 private:
  int64_t FBeItem = 1;
  int64_t FStarBeItem = 256;
};
