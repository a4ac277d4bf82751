// A purchase at the vending machine a character stands at: the rule that charges the price and
// gives one product. A free function over the character and the machine; under the global lock.
#pragma once

#include <cstdint>

class TChara;
class TVMachine;

struct TVMachineSale {
  uint16_t RC = 0;
  int32_t ItemType = 0;  // the product given, bare type
  int32_t Amount = 0;
};

// Buys from `machine`: the price is paid and one product, chosen at random, goes into the
// consumables. A machine that cannot serve, or a buyer short of the price or of room, changes
// nothing and names the lack of money, which is the only refusal the client knows.
TVMachineSale BuyFromVMachine(TChara& chara, TVMachine& machine);
