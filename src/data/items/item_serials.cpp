/*
 * Supplies the process-wide serial source: the one registered through SetItemSerials, or else a
 * built-in counter pair that starts at 1 and at 256.
 */
#include "data/items/item_serials.h"

namespace {

class TBuiltInSerials : public IItemSerials {
 public:
  int64_t NextBeItemSerial() override { return FBeItem++; }
  int64_t NextStarBeItemSerial() override { return FStarBeItem++; }

 private:
  int64_t FBeItem = 1;
  int64_t FStarBeItem = 256;
};

IItemSerials* gRegistered = nullptr;

}  // namespace

IItemSerials& ItemSerials() {
  static TBuiltInSerials builtIn;
  return gRegistered ? *gRegistered : builtIn;
}

void SetItemSerials(IItemSerials* serials) { gRegistered = serials; }
