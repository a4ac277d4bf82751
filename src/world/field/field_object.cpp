/*
 * Runs a vending machine's stock (refill and a random product pick) and finds field objects by ID
 * or sub-ID, with the first match winning.
 */
#include "world/field/field_object.h"

#include "base/random.h"

void TVMachine::Fill() {
  // A machine with stock left is not topped up; one with TotalAmount of 0 or below goes back to
  // MaxTotalAmount.
  if (TotalAmount <= 0 && !ProductList.empty()) TotalAmount = MaxTotalAmount;
}

const TVMachineProduct* TVMachine::RandomOne(TRandom& random) const {
  if (TotalAmount == 0 || ProductList.empty()) return nullptr;
  return ProductList[random.Below(int(ProductList.size()))].get();
}

int TFieldObjectList::IndexOfObjectID(int32_t objectID) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ID == objectID) return int(i);
  return -1;
}

int TFieldObjectList::IndexOfObjectSubID(int32_t subID) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->SubID == subID) return int(i);
  return -1;
}
