/*
 * This code changes one reinforce slot of a piece in the bag or the star bag: an attach, a detach
 * or a break. The public entry checks the slot index and finds the piece. ChangeSlot then checks
 * the materials and the slot state, and only after that applies the slot change, gives back a
 * detached stone and takes the materials. A star piece also reports its remaining seconds, whether
 * or not the change succeeds.
 */
#include "world/dealings/reinforce_stone.h"

#include <map>

#include "data/items/item_code.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"
#include "world/world_env.h"

namespace {

TEquippableItem* NamedPiece(TChara& chara, const TItemLine& line) {
  if (ItemCategoryOf(line.Code) == icStarEquipment) {
    int index = chara.StarBeItemList.IndexOfItemID(line.Value);
    return index >= 0 ? &chara.StarBeItemList[index] : nullptr;
  }
  int index = chara.BeItemList.IndexOfItemID(line.Value);
  return index >= 0 ? &chara.BeItemList[index] : nullptr;
}

// Checks and then makes the change; false when refused, with nothing changed.
bool ChangeSlot(TChara& chara, TEquippableItem& item, TStoneAction action, const TReinforceStoneRequest& rec,
                std::optional<TItemLine>& returned) {
  std::map<int32_t, int64_t> coTaken, enTaken;
  for (const TItemLine& m : rec.Materials) {
    int32_t type = ItemTypeOf(m.Code);
    int64_t count = LineCount(m);
    switch (ItemCategoryOf(m.Code)) {
      case icConsumable:
        coTaken[type] += count;
        // Counts are summed per type before each check. For example, two lines of 3 against 5 held
        // total 6 and are refused.
        if (count < 1 || !CanTakeCount(chara.CoItemList, type, coTaken[type])) return false;
        break;
      case icEnhancement:
        enTaken[type] += count;
        if (count < 1 || !CanTakeCount(chara.EnItemList, type, enTaken[type])) return false;
        break;
      default:
        break;
    }
  }
  int32_t slotStone = item.ReinforceSlot.Get(rec.SlotIndex);
  switch (action) {
    case TStoneAction::saAttach: {
      // The stone is the second material line. Because it must be a consumable, the loop above has
      // already checked it as held, and it is taken with the other materials.
      const TItemLine& stone = rec.Materials[1];
      int32_t stoneType = ItemTypeOf(stone.Code);
      if (ItemCategoryOf(stone.Code) != icConsumable || !chara.Env().Items->ReinforceStones.Find(stoneType))
        return false;
      if (slotStone != 0) return false;
      item.ReinforceSlot.Set(rec.SlotIndex, stoneType);
      break;
    }
    case TStoneAction::saDetach:
      // There must be a stone, and room for it, before the slot is emptied.
      if (slotStone == 0 || !CanAddCoItem(chara.CoItemList, slotStone, 1)) return false;
      item.ReinforceSlot.Set(rec.SlotIndex, 0);
      chara.CoItemList.IncItem(slotStone, 1);
      returned = TItemLine{MakeItemCode(icConsumable, slotStone), 1};
      break;
    case TStoneAction::saBreak:
      if (slotStone == 0) return false;
      item.ReinforceSlot.Set(rec.SlotIndex, 0);
      break;
  }
  // Materials are taken only after the slot change succeeded, so a refused action keeps them.
  for (auto [type, count] : coTaken) chara.CoItemList.DecItem(type, int32_t(count));
  for (auto [type, count] : enTaken) chara.EnItemList.DecItem(type, int32_t(count));
  // Stats are recomputed only when the changed piece is worn.
  if (IsEquipped(chara, item)) chara.CalcStatus(false);
  chara.MarkModified();
  return true;
}

}  // namespace

TStoneChange ChangeReinforceStone(TChara& chara, TStoneAction action, const TReinforceStoneRequest& rec) {
  TStoneChange change;
  if (rec.SlotIndex < 0 || rec.SlotIndex >= TReinforceSlot::kSlotCount) return change;
  change.Item = NamedPiece(chara, rec.BeItem);
  if (!change.Item) return change;
  // Remain is set before ChangeSlot runs, so a refused change still reports a star piece's time
  // left.
  if (auto* star = dynamic_cast<TStarBeItem*>(change.Item)) change.Remain = int32_t(star->RemainTimeInSecond());
  change.Done = ChangeSlot(chara, *change.Item, action, rec, change.Returned);
  // A refused detach still answers with a line: an empty one.
  if (!change.Done && action == TStoneAction::saDetach) change.Returned = TItemLine{};
  return change;
}
