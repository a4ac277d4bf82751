#include "services/game/shared_item_handlers.h"

#include "protocol/messages/item_use_requests.h"
#include "world/chara/chara.h"

// The reader leaves the kind unread for a slot off the client's bar; the character has as many.
static_assert(kQuickSlotCount == kQuickSlotBarSlots);

void HandleUseCoItemReq(TChara& chara, TPacketReader& body) { chara.UseCoItem(ReadUseCoItemRequest(body).ItemType); }

void HandleEquipBeItemReq(TChara& chara, TPacketReader& body) { chara.EquipBeItem(ReadBeItemRequest(body).ItemID); }

void HandleStripBeItemReq(TChara& chara, TPacketReader& body) { chara.StripBeItem(ReadBeItemRequest(body).ItemID); }

void HandleQuickSlotSetReq(TChara& chara, TPacketReader& body) {
  TQuickSlotSetRequest request = ReadQuickSlotSetRequest(body);
  if (!request.Kind) return;
  size_t slot = request.Slot;
  int32_t kind = *request.Kind;
  TQuickSlotItem item;
  item.Kind = kind;
  switch (kind) {
    case kQuickSlotEmpty:
      chara.QuickSlots[slot] = TQuickSlotItem{};
      chara.MarkModified();
      return;
    case kQuickSlotEquipment:
    case kQuickSlotStarEquipment:
      item.BeItemID = request.BeItemID;
      break;
    case kQuickSlotConsumable:
      item.CoItemType = request.CoItemType;
      break;
    default:
      return;
  }
  // One item sits in one slot at most: the first slot that holds it (this one included) is
  // emptied, then the item is written into the target. Setting an item into the slot that
  // already holds it so leaves that slot empty, as the client expects.
  chara.QuickSlots[slot].Kind = kind;
  for (TQuickSlotItem& q : chara.QuickSlots) {
    bool same = q.Kind == kind && (kind == kQuickSlotConsumable ? q.CoItemType == item.CoItemType
                                                            : q.BeItemID == item.BeItemID);
    if (same) {
      q = TQuickSlotItem{};
      break;
    }
  }
  TQuickSlotItem& target = chara.QuickSlots[slot];
  target.BeItemID = item.BeItemID;
  target.CoItemType = item.CoItemType;
  target.Dummy = 0;
  chara.MarkModified();
}
