// The school session's item handlers: using, equipping and taking off, quick slots, discarding,
// crystallising consumables and setting, taking out and breaking reinforce stones.
#include <optional>
#include <vector>

#include "data/items/crystal_level.h"
#include "data/items/item_code.h"
#include "data/items/item_rec.h"
#include "places/game_world.h"
#include "protocol/message_ids.h"
#include "protocol/messages/enchant_packets.h"
#include "protocol/messages/item_requests.h"
#include "services/game/school_session.h"
#include "services/game/shared_item_handlers.h"
#include "world/chara/chara.h"
#include "world/dealings/crystallize.h"
#include "world/dealings/item_dealings.h"
#include "world/dealings/reinforce_stone.h"

// These four requests go to the helpers that the attraction service also uses, with the entered
// character and the raw receive buffer.
void TSchoolSession::MsgGameUseCoItemReq() { HandleUseCoItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameEquipBeItemReq() { HandleEquipBeItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameStripBeItemReq() { HandleStripBeItemReq(Chara(), FRecvBuf); }
void TSchoolSession::MsgGameQuickSlotSetReq() { HandleQuickSlotSetReq(Chara(), FRecvBuf); }

void TSchoolSession::MsgGameDiscardItemReq() {
  TChara& chara = Chara();
  auto request = ReadRequest<TDiscardRequest>(FRecvBuf);
  // The item code gives both the category, which selects the list, and the type used by the
  // consumable and enhancement lists.
  int32_t type = ItemTypeOf(request.ItemCode);
  switch (ItemCategoryOf(request.ItemCode)) {
    case icEquipment: {
      // For equipment, IDOrCount is an item ID; for the stackable lists it is a count.
      int index = chara.BeItemList.IndexOfItemID(request.IDOrCount);
      // A worn piece is taken off first by the player; it is never thrown away while worn.
      if (index < 0 || IsEquipped(chara, chara.BeItemList[index])) return;
      chara.BeItemList.Delete(index);
      break;
    }
    case icConsumable: {
      int32_t count = int32_t(request.IDOrCount);
      // A count the list cannot cover leaves the items unchanged and gets no answer.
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
    // Other categories are not discarded and return before MarkModified.
    default:
      return;
  }
  // This is reached only after an item was deleted or a count decreased.
  chara.MarkModified();
}

void TSchoolSession::MsgGameEnchantCrystalLevelReq() {
  // Called only for its check: a request sent before entry throws here instead of being answered.
  Chara();
  auto request = ReadRequest<TCrystalLevelRequest>(FRecvBuf);
  std::vector<TItemRec> recs;
  for (const TItemLine& line : request.Lines) recs.push_back(TItemRec{line.Code, line.Value});
  // The level is computed from the listed codes and values against the consumable data; the
  // character's own items are neither read nor changed.
  int level = CrystalLevelOfItems(recs, World().Data().Items.CoItems);
  SendPacket(MakePacket<TMsgGameEnchantCrystalLevelAns>(request.EnchantType, level));
}

void TSchoolSession::MsgGameEnchantCrystallizeReq() {
  TChara& chara = Chara();
  auto [enchantType, lines] = ReadRequest<TCrystallizeRequest>(FRecvBuf);
  // No answer is sent when Crystallize gives no product.
  if (std::optional<int32_t> product = Crystallize(chara, enchantType, lines))
    SendPacket(MakePacket<TMsgGameEnchantCrystallizeAns>(lines, *product));
}

void TSchoolSession::MsgGameReinforceAttachStoneReq() {
  ReinforceStone(idTMsgGameReinforceBeItemAttachStoneReq, TStoneAction::saAttach);
}
void TSchoolSession::MsgGameReinforceDetachStoneReq() {
  ReinforceStone(idTMsgGameReinforceBeItemDetachStoneReq, TStoneAction::saDetach);
}
void TSchoolSession::MsgGameReinforceBreakStoneReq() {
  ReinforceStone(idTMsgGameReinforceBeItemBreakStoneReq, TStoneAction::saBreak);
}

// The attach, detach and break requests share this path and differ only in action and request ID;
// the answer's ID is the request's ID plus one.
void TSchoolSession::ReinforceStone(uint16_t requestID, TStoneAction action) {
  TChara& chara = Chara();
  TReinforceStoneRequest rec = ReadReinforceStoneRequest(FRecvBuf);
  TStoneChange change = ChangeReinforceStone(chara, action, rec);
  // With no item there is no slot to report, so no answer is sent at all.
  if (!change.Item) return;
  auto answer = MakePacket<TMsgGameReinforceStoneAns>(uint16_t(requestID + 1), chara.ID, rec,
                                                      change.Item->ReinforceSlot.Slots, change.Returned, change.Remain);
  // A refused change still answers the sender, whose window waits, with the slot as it stays.
  if (change.Done) chara.SendPacketToArea(answer, nullptr);
  else SendPacket(answer);
}
