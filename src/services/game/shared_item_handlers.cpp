#include "services/game/shared_item_handlers.h"

#include "protocol/packet_reader.h"
#include "world/chara.h"

namespace {
constexpr int32_t kQuickEmpty = 0;
constexpr int32_t kQuickEquipment = 2;
constexpr int32_t kQuickConsumable = 3;
constexpr int32_t kQuickStarEquipment = 105;
}  // namespace

void HandleUseCoItemReq(TChara& chara, TPacketReader& request) { chara.UseCoItem(request.ReadInt32()); }

void HandleEquipBeItemReq(TChara& chara, TPacketReader& request) { chara.EquipBeItem(request.ReadInt64()); }

void HandleStripBeItemReq(TChara& chara, TPacketReader& request) { chara.StripBeItem(request.ReadInt64()); }

void HandleQuickSlotSetReq(TChara& chara, TPacketReader& request) {
  int slot = request.ReadInt32() & 0xFF;  // only the low byte names the slot
  if (slot >= kQuickSlotCount) return;
  int32_t kind = request.ReadInt32();
  TQuickSlotItem item;
  item.Kind = kind;
  switch (kind) {
    case kQuickEmpty:
      chara.QuickSlots[size_t(slot)] = TQuickSlotItem{};
      chara.MarkModified();
      return;
    case kQuickEquipment:
    case kQuickStarEquipment:
      item.BeItemID = request.ReadInt64();
      break;
    case kQuickConsumable:
      item.CoItemType = request.ReadInt32();
      break;
    default:
      return;
  }
  // One item sits in one slot at most: the first slot that holds it (this one included) is
  // emptied, then the item is written into the target. Setting an item into the slot that
  // already holds it so leaves that slot empty, as the client expects.
  chara.QuickSlots[size_t(slot)].Kind = kind;
  for (TQuickSlotItem& q : chara.QuickSlots) {
    bool same = q.Kind == kind && (kind == kQuickConsumable ? q.CoItemType == item.CoItemType
                                                            : q.BeItemID == item.BeItemID);
    if (same) {
      q = TQuickSlotItem{};
      break;
    }
  }
  TQuickSlotItem& target = chara.QuickSlots[size_t(slot)];
  target.BeItemID = item.BeItemID;
  target.CoItemType = item.CoItemType;
  target.Dummy = 0;
  chara.MarkModified();
}
