/*
 * Carries out one vending-machine purchase. It checks the price against the buyer's money, draws a
 * random product, and checks that the bag has room. Only then does it give the item, take the
 * price and update the machine.
 */
#include "world/dealings/vending_machine.h"

#include "base/random.h"
#include "protocol/result_codes.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"
#include "world/field/field_object.h"
#include "world/world_env.h"

TVMachineSale BuyFromVMachine(TChara& chara, TVMachine& machine) {
  if (machine.Price < 0 || chara.Taff < machine.Price) return {kRcVMachineMoneyShort};
  const TVMachineProduct* product = machine.RandomOne(*chara.Env().Random);
  // A machine with nothing to give, or a product the bag cannot take, charges nothing.
  if (!product || !CanAddCoItem(chara.CoItemList, product->ItemType, product->Amount)) return {kRcVMachineMoneyShort};
  TVMachineSale purchase{kRcSuccess, product->ItemType, product->Amount};
  // The item and the money move only after every refusal above has been passed, so a refused
  // purchase leaves both the character and the machine unchanged.
  chara.CoItemList.IncItem(purchase.ItemType, purchase.Amount);
  chara.TakeTaff(machine.Price);
  machine.TotalAmount -= 1;
  machine.Fill();
  chara.MarkModified();
  return purchase;
}
