// The school session's item handlers: using, equipping and taking off, quick slots, discarding,
// crystallising consumables and setting, taking out and breaking reinforce stones.
#include <map>
#include <vector>

#include "data/items/crystal_level.h"
#include "data/items/item_code.h"
#include "data/items/item_rec.h"
#include "protocol/message_ids.h"
#include "protocol/messages/enchant_packets.h"
#include "protocol/messages/item_requests.h"
#include "services/game/shared_item_handlers.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/dealings/item_dealings.h"
#include "world/game_world.h"
#include "world/world_env.h"

void TSchoolSession::MsgGameUseCoItemReq() { HandleUseCoItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameEquipBeItemReq() { HandleEquipBeItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameStripBeItemReq() { HandleStripBeItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameQuickSlotSetReq() { HandleQuickSlotSetReq(Chara(), FRecvBuf); }

void TSchoolSession::MsgGameDiscardItemReq() {
  TChara& chara = Chara();
  auto request = ReadRequest<TDiscardRequest>(FRecvBuf);
  int32_t type = ItemTypeOf(request.ItemCode);
  switch (ItemCategoryOf(request.ItemCode)) {
    case icEquipment: {
      int index = chara.BeItemList.IndexOfItemID(request.IDOrCount);
      // A worn piece is taken off first by the player; it is never thrown away while worn.
      if (index < 0 || IsEquipped(chara, chara.BeItemList[index])) return;
      chara.BeItemList.Delete(index);
      break;
    }
    case icConsumable: {
      int32_t count = int32_t(request.IDOrCount);
      if (!CanTakeCount(chara.CoItemList, type, count)) return;
      chara.CoItemList.DecItem(type, count);
      break;
    }
    case icEnhancement: {
      int32_t count = int32_t(request.IDOrCount);
      if (!CanTakeCount(chara.EnItemList, type, count)) return;
      chara.EnItemList.DecItem(type, count);
      break;
    }
    default:
      return;
  }
  chara.MarkModified();
}

namespace {

// The low 32 bits of a line's value: the count of a consumable line.
int32_t LineCount(const TItemLine& line) { return int32_t(uint32_t(uint64_t(line.Value))); }

}  // namespace

void TSchoolSession::MsgGameEnchantCrystalLevelReq() {
  Chara();
  auto request = ReadRequest<TCrystalLevelRequest>(FRecvBuf);
  std::vector<TItemRec> recs;
  for (const TItemLine& line : request.Lines) recs.push_back(TItemRec{line.Code, line.Value});
  int level = CrystalLevelOfItems(recs, World().Data().Items.CoItems);
  SendPacket(MakePacket<TMsgGameEnchantCrystalLevelAns>(request.EnchantType, level));
}

void TSchoolSession::MsgGameEnchantCrystallizeReq() {
  TChara& chara = Chara();
  auto [enchantType, lines] = ReadRequest<TCrystallizeRequest>(FRecvBuf);
  // Every line must name a held consumable with a count of 1..what is held, the same type over
  // several lines counted together; otherwise nothing is taken.
  std::map<int32_t, int64_t> taken;
  int64_t total = 0;
  for (const TItemLine& line : lines) {
    int32_t type = ItemTypeOf(line.Code);
    int32_t count = LineCount(line);
    int index = chara.CoItemList.IndexOfItemType(type);
    if (index < 0) continue;  // lines without such a consumable are skipped
    taken[type] += count;
    if (!CanTakeCount(chara.CoItemList, type, taken[type]) || count < 1) return;
    // Price and count are 32-bit, so one line fits 63 bits; the sum stops at a level-6 worth.
    total += int64_t(chara.CoItemList[index].Data->Price) * count;
    if (total > (int64_t(1) << 40)) total = int64_t(1) << 40;
  }
  // The crystal must be makeable before anything is consumed (the kind is checked before it is
  // used, so a hostile one cannot overflow the product's type).
  if (enchantType < 0 || enchantType > 1000) return;
  int32_t product = CrystalLevelOfPrice(total) + 6 * enchantType;
  if (!CanAddEnItem(chara.EnItemList, product, 1)) return;
  for (auto [type, count] : taken) chara.CoItemList.DecItem(type, int32_t(count));
  chara.EnItemList.IncItem(product, 1);
  chara.MarkModified();
  SendPacket(MakePacket<TMsgGameEnchantCrystallizeAns>(lines, product));
}

namespace {

// The stone change a request asks for, checked before anything changes: false when refused
// (materials not held, a slot that is taken or empty, no room for a returned stone).
bool ChangeStoneSlot(TChara& chara, TEquippableItem& item, uint16_t requestID, const TReinforceStoneRequest& rec,
                     std::optional<TItemLine>& returned) {
  // The materials: each a held consumable or enhancement item with a count of 1..what is held
  // (two lines of one type counted together); an empty line names nothing.
  std::map<int32_t, int64_t> coTaken, enTaken;
  for (const TItemLine& m : rec.Materials) {
    int32_t type = ItemTypeOf(m.Code);
    int64_t count = LineCount(m);
    switch (ItemCategoryOf(m.Code)) {
      case icConsumable:
        coTaken[type] += count;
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
  if (requestID == idTMsgGameReinforceBeItemAttachStoneReq) {
    // The stone set is the second material, which must be a held stone; the slot must be free.
    const TItemLine& stone = rec.Materials[1];
    int32_t stoneType = ItemTypeOf(stone.Code);
    if (ItemCategoryOf(stone.Code) != icConsumable || !chara.Env().Items->ReinforceStones.Find(stoneType)) return false;
    if (slotStone != 0) return false;
    item.ReinforceSlot.Set(rec.SlotIndex, stoneType);
  } else if (requestID == idTMsgGameReinforceBeItemDetachStoneReq) {
    // The stone comes back: there must be one, and room for it, before the slot is emptied.
    if (slotStone == 0) return false;
    if (!CanAddCoItem(chara.CoItemList, slotStone, 1)) return false;
    item.ReinforceSlot.Set(rec.SlotIndex, 0);
    chara.CoItemList.IncItem(slotStone, 1);
    returned = TItemLine{MakeItemCode(icConsumable, slotStone), 1};
  } else {
    if (slotStone == 0) return false;
    item.ReinforceSlot.Set(rec.SlotIndex, 0);
  }
  for (auto [type, count] : coTaken) chara.CoItemList.DecItem(type, int32_t(count));
  for (auto [type, count] : enTaken) chara.EnItemList.DecItem(type, int32_t(count));
  if (IsEquipped(chara, item)) chara.CalcStatus(false);
  chara.MarkModified();
  return true;
}

}  // namespace

void TSchoolSession::MsgGameReinforceAttachStoneReq() { ReinforceStone(idTMsgGameReinforceBeItemAttachStoneReq); }
void TSchoolSession::MsgGameReinforceDetachStoneReq() { ReinforceStone(idTMsgGameReinforceBeItemDetachStoneReq); }
void TSchoolSession::MsgGameReinforceBreakStoneReq() { ReinforceStone(idTMsgGameReinforceBeItemBreakStoneReq); }

void TSchoolSession::ReinforceStone(uint16_t requestID) {
  TChara& chara = Chara();
  TReinforceStoneRequest rec = ReadReinforceStoneRequest(FRecvBuf);
  if (rec.SlotIndex < 0 || rec.SlotIndex >= TReinforceSlot::kSlotCount) return;
  TEquippableItem* item = nullptr;
  if (ItemCategoryOf(rec.BeItem.Code) == icStarEquipment) {
    int index = chara.StarBeItemList.IndexOfItemID(rec.BeItem.Value);
    if (index >= 0) item = &chara.StarBeItemList[index];
  } else {
    int index = chara.BeItemList.IndexOfItemID(rec.BeItem.Value);
    if (index >= 0) item = &chara.BeItemList[index];
  }
  if (!item) return;

  std::optional<int32_t> remain;
  if (auto* star = dynamic_cast<TStarBeItem*>(item)) remain = int32_t(star->RemainTimeInSecond());
  uint16_t answerID = uint16_t(requestID + 1);
  std::optional<TItemLine> returned;
  if (!ChangeStoneSlot(chara, *item, requestID, rec, returned)) {
    // Refused: the sender's window still waits, so it is shown the slot as it stays; a detach
    // returns an empty line.
    if (requestID == idTMsgGameReinforceBeItemDetachStoneReq) returned = TItemLine{};
    SendPacket(MakePacket<TMsgGameReinforceStoneAns>(answerID, chara.ID, rec, item->ReinforceSlot.Slots, returned,
                                                     remain));
    return;
  }
  chara.SendPacketToArea(MakePacket<TMsgGameReinforceStoneAns>(answerID, chara.ID, rec,
                                                               item->ReinforceSlot.Slots, returned, remain),
                         nullptr);
}
