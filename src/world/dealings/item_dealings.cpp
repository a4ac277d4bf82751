/*
 * These are the shared checks behind item requests. They decide whether a count can be added to a
 * consumable or enhancement list, whether a piece is worn, whether two characters can see each
 * other to trade, and which vending machine a character entered. Both add checks go through one
 * template that works on either kind of list. They differ only in which item table decides whether
 * a new type is known.
 */
#include "world/dealings/item_dealings.h"

#include <cstdlib>

#include "world/chara/chara.h"
#include "world/field/aoi.h"
#include "world/field/field.h"
#include "world/field/field_object.h"

namespace {

template <class TList, class TTable>
bool CanAddCounted(const TList& list, const TTable& table, int32_t itemType, int64_t count) {
  if (count < 1 || count > std::numeric_limits<int32_t>::max()) return false;
  int index = list.IndexOfItemType(itemType);
  // An existing entry must hold the sum under the 32-bit ceiling. For example, an entry holding
  // 2,147,483,600 leaves room for at most 47 more.
  if (index >= 0) return count <= int64_t(std::numeric_limits<int32_t>::max()) - list[index].Count;
  return table.Find(itemType) != nullptr;
}

}  // namespace

bool CanAddCoItem(const TCoItemList& list, int32_t itemType, int64_t count) {
  return CanAddCounted(list, list.Tables().CoItems, itemType, count);
}

bool CanAddEnItem(const TEnItemList& list, int32_t itemType, int64_t count) {
  return CanAddCounted(list, list.Tables().EnItems, itemType, count);
}

bool IsEquipped(const TChara& chara, const TEquippableItem& item) { return chara.Equips.Contains(&item); }

bool InTradeSight(const TChara& a, const TChara& b) {
  if (&a == &b || !a.Field || a.Field != b.Field) return false;
  if (a.FieldState() != TFieldState::fsNormal || b.FieldState() != TFieldState::fsNormal) return false;
  if (a.IsFieldLoading || b.IsFieldLoading) return false;
  // Positions are compared in area blocks, and each axis is checked on its own. So the visible
  // area is a square of blocks, not a circle.
  int dx = std::abs(a.Point().X / kAOIBlockCells - b.Point().X / kAOIBlockCells);
  int dy = std::abs(a.Point().Y / kAOIBlockCells - b.Point().Y / kAOIBlockCells);
  return dx <= kAOIAreaRadius && dy <= kAOIAreaRadius;
}

TVMachine* EnteredVMachine(const TChara& chara, int32_t subID) {
  if (!chara.EnterVMachineID || !chara.Field) return nullptr;
  int index = chara.Field->FieldObjectList.IndexOfObjectID(*chara.EnterVMachineID);
  if (index < 0) return nullptr;
  auto* machine = dynamic_cast<TVMachine*>(&chara.Field->FieldObjectList[size_t(index)]);
  return machine && machine->SubID == subID ? machine : nullptr;
}
