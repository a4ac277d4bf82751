// TChara: equipment rules, consumable use, item look-ups and star item expiry.
#include <vector>

#include "data/items/item_code.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/item_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"

namespace {

// Values of the consumable's Data->UseType that UseCoItem acts on; an item with any other use type
// is answered as not used and keeps its count.
constexpr int kUseRecovery = 1;
constexpr int kUseDance = 3;

// What one consumable gives: Amount is the HP to regain (0 for none), and Charge adds one charge
// point while the character is below ChargeMax.
struct TRecovery {
  int32_t Amount;
  bool Charge;
};

// HP regained and whether a charge point is given, by consumable type.
TRecovery RecoveryOf(int32_t itemType, int32_t maxHP) {
  // Types tied to maximum HP use integer arithmetic on it: with FMaxHP 1000 the three kinds give
  // 200, 333 and 666. An unlisted type gives {0, false}, which UseCoItem answers as not used.
  switch (itemType) {
    case 10001: case 10005: case 19007: return {150, false};
    case 10002: case 19008: return {500, false};
    case 10003: case 19009: return {960, false};
    case 10004: case 19010: case 20002: return {1440, false};
    case 10006: return {300, false};
    case 10007: return {730, false};
    case 10008: return {1200, false};
    case 10009: return {1750, false};
    case 10010: return {2060, false};
    case 10011: return {2410, false};
    case 19001: case 19002: return {maxHP / 5, false};
    case 19003: case 19004: case 19005: return {maxHP / 3, false};
    case 19006: return {int32_t(maxHP / 1.5), false};
    case 20001: case 29016: return {110, false};
    case 20003: return {670, false};
    case 29001: case 29013: return {60, false};
    case 29002: case 29003: case 29014: return {120, false};
    case 29010: case 29011: case 29015: return {maxHP, true};
    case 29012: return {0, true};
    default: return {0, false};
  }
}

// The plain and star lists are searched separately, so an ID alone does not pick out a worn item;
// the star flag must match too.
bool SameItem(const TEquippableItem* item, int64_t itemID, bool isStar) {
  return item->ID == itemID && item->IsStar() == isStar;
}

}  // namespace

// Refuses an index out of range or an item already worn, keeps at most one weapon, and strips
// every worn item whose equip-position bits overlap the new item's. Equips holds pointers into
// BeItemList or StarBeItemList, so an item must leave Equips before it leaves its list. Sends
// nothing; the callers send the notices.
bool TChara::DoEquipByIndex(int index, bool isStar) {
  TEquippableItem* item = nullptr;
  if (isStar) {
    if (index >= 0 && index < StarBeItemList.Count()) item = &StarBeItemList[index];
  } else {
    if (index >= 0 && index < BeItemList.Count()) item = &BeItemList[index];
  }
  if (!item) return false;
  auto& worn = Equips.InnerItems;
  for (const TEquippableItem* e : worn)
    if (SameItem(e, item->ID, item->IsStar())) return false;

  // The old weapon is taken off the worn list directly, not through DoStrip, so its removal costs
  // no extra status pass; Weapon is replaced below.
  bool isWeapon = item->GetWeaponType() != 0;
  if (isWeapon) {
    for (auto it = worn.begin(); it != worn.end(); ++it) {
      if ((*it)->GetWeaponType() != 0) {
        worn.erase(it);
        break;
      }
    }
  }
  // Walks backwards so that DoStrip erasing entry i leaves the entries still to be checked in
  // place; the size check keeps i in range after erasures.
  for (int i = int(worn.size()) - 1; i >= 0; --i) {
    if (i < int(worn.size()) && (worn[i]->GetEquipPos() & item->GetEquipPos()) != 0)
      DoStrip(worn[i]->ID, worn[i]->IsStar());
  }
  worn.push_back(item);
  if (isWeapon) {
    Weapon = item;
    // A weapon with a stone in its first reinforce slot holds three charge points, any other two;
    // DoStrip sets the limit back to two.
    ChargeMax = item->ReinforceSlot.Get(0) != 0 ? 3 : 2;
  }
  CalcStatus(false);
  return true;
}

bool TChara::DoEquip(int64_t itemID, bool isStar) {
  int index = isStar ? StarBeItemList.IndexOfItemID(itemID) : BeItemList.IndexOfItemID(itemID);
  return index >= 0 && DoEquipByIndex(index, isStar);
}

void TChara::DoStripByIndex(int index, bool isStar) {
  if (isStar) {
    if (index >= 0 && index < StarBeItemList.Count()) DoStrip(StarBeItemList[index].ID, true);
  } else {
    if (index >= 0 && index < BeItemList.Count()) DoStrip(BeItemList[index].ID, false);
  }
}

// Also runs for an item that is not worn: only the first matching worn entry is removed, and
// status is recalculated either way.
void TChara::DoStrip(int64_t itemID, bool isStar) {
  if (Weapon && SameItem(Weapon, itemID, isStar)) {
    Weapon = nullptr;
    ChargeMax = 2;
  }
  auto& worn = Equips.InnerItems;
  for (auto it = worn.begin(); it != worn.end(); ++it) {
    if (SameItem(*it, itemID, isStar)) {
      worn.erase(it);
      break;
    }
  }
  CalcStatus(false);
}

void TChara::SendStatusToSelf() {
  SendPacket(MakePacket<TMsgGameSetHpNtf>(CurrentHP()));
  SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(*this)));
  SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(ChargePoint, GaugeMax, GaugeCurrent));
}

// Equipping a weapon in a hunt field sends only the frame request. Any other equip sends the equip
// answer to the area before the status, while a strip sends status and speeds first and the strip
// answer last. Star items use their own answers, which begin with a 0.
void TChara::SendEquipNotices(bool stripped, TEquippableItem& item) {
  if (!stripped && item.GetWeaponType() != 0 && Field && Field->IsHuntField()) {
    // In a hunt field the client first reports the weapon's frames; the answer shows it.
    SendPacket(MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(item)));
  } else if (!stripped) {
    if (item.IsStar())
      SendPacketToArea(MakePacket<TMsgGameEquipByulBeItemAns>(0, ID, EquipItemInfoOf(item)), nullptr);
    else
      SendPacketToArea(MakePacket<TMsgGameEquipBeItemAns>(ID, EquipItemInfoOf(item)), nullptr);
    SendStatusToSelf();
    SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(ID, AtkSpeedF(), MoveSpeedF()), nullptr);
  } else {
    SendStatusToSelf();
    SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(ID, AtkSpeedF(), MoveSpeedF()), nullptr);
    if (item.IsStar())
      SendPacketToArea(MakePacket<TMsgGameStripByulBeItemAns>(0, ID, EquipItemInfoOf(item)), nullptr);
    else
      SendPacketToArea(MakePacket<TMsgGameStripBeItemAns>(ID, EquipItemInfoOf(item)), nullptr);
  }
  // The room's member list shows each member with the weapon it holds.
  if (FFieldState == TFieldState::fsRoom)
    SendPacketToArea(MakePacket<TMsgWaitRoomItemChangeNtf>(ID, uint8_t(Weapon ? Weapon->GetWeaponType() : 0)),
                     nullptr);
}

// Notices go out only when equipping succeeds; index is still valid because equipping does not
// change BeItemList.
void TChara::EquipBeItem(int64_t itemID) {
  int index = BeItemList.IndexOfItemID(itemID);
  if (index < 0 || !DoEquipByIndex(index, false)) return;
  SendEquipNotices(false, BeItemList[index]);
}

// Strips and sends the strip notices even when the item was not worn; an unknown ID does nothing.
void TChara::StripBeItem(int64_t itemID) {
  int index = BeItemList.IndexOfItemID(itemID);
  if (index < 0) return;
  DoStrip(itemID, false);
  SendEquipNotices(true, BeItemList[index]);
}

// Returns the star item just equipped, or null when the ID is unknown or equipping is refused.
TStarBeItem* TChara::EquipStarItem(int64_t itemID) {
  int index = StarBeItemList.IndexOfItemID(itemID);
  if (index < 0 || !DoEquipByIndex(index, true)) return nullptr;
  SendEquipNotices(false, StarBeItemList[index]);
  return &StarBeItemList[index];
}

TStarBeItem* TChara::StripStarItem(int64_t itemID) {
  int index = StarBeItemList.IndexOfItemID(itemID);
  if (index < 0) return nullptr;
  DoStrip(itemID, true);
  SendEquipNotices(true, StarBeItemList[index]);
  return &StarBeItemList[index];
}

// The answer always goes to the area: on success 1 with the count less one (count is read before
// the decrement), on failure 0 with the count unchanged.
void TChara::UseCoItem(int32_t itemType) {
  int index = CoItemList.IndexOfItemType(itemType);
  if (index < 0) return;
  TCoItem& item = CoItemList[index];
  int32_t count = item.Count;
  bool used = false;
  switch (item.Data->UseType) {
    case kUseRecovery: {
      TRecovery r = RecoveryOf(itemType, FMaxHP);
      if (r.Amount > 0) {
        // A quick item heals at once. Otherwise, below full HP, it starts a gradual regain that
        // Update advances, dropping whatever a running potion still had to give. At full HP it
        // only resends HP, yet the item is still used up.
        if (item.Data->Quick) {
          Heal(double(r.Amount));
          SendPacket(MakePacket<TMsgGameSetHpNtf>(CurrentHP()));
        } else if (CurrentHP() < FMaxHP) {
          FIsPotionRegain = true;
          FCurrentPotionRegain = 0;
          // For example, Amount 500 gives 100 HP per second, which Update hands out at about 3.33
          // HP per frame over 150 frames.
          FMaxPotionRegain = r.Amount;
          FPotionRegainSpeed = r.Amount / 5.0;  // the amount is given over five seconds
          SendPacket(MakePacket<TMsgGameGeneralPotionNtf>(r.Amount, float(r.Amount / 5.0)));
        } else {
          SendPacket(MakePacket<TMsgGameSetHpNtf>(CurrentHP()));
        }
      }
      // The charge point is added only below ChargeMax, but a charging item counts as used even
      // when the charge points are full.
      if (r.Charge && ChargePoint < ChargeMax) {
        ++ChargePoint;
        GaugeCurrent = 0;
        SendPacket(MakePacket<TMsgGameUpdateChargePointNtf>(ChargePoint, GaugeMax, GaugeCurrent));
      }
      used = r.Amount > 0 || r.Charge;
      break;
    }
    case kUseDance:
      // A dance item is used whenever at least one is held, and the whole area sees the dance.
      used = count >= 1;
      if (used) SendPacketToArea(MakePacket<TMsgVMachineUseDanceItemNtf>(ID, itemType), nullptr);
      break;
    default:
      break;
  }
  if (used) {
    SendPacketToArea(MakePacket<TMsgGameUseCoItemAns>(ID, 1, itemType, count - 1), nullptr);
    CoItemList.DecItemByIndex(index, 1);
  } else {
    SendPacketToArea(MakePacket<TMsgGameUseCoItemAns>(ID, 0, itemType, count), nullptr);
  }
}

// The category read from itemType picks the list: equipment is found by beItemID, consumables and
// enhancements by the type from ItemTypeOf. A const_cast of this yields a non-const pointer; the
// result is null for other categories or when nothing matches.
TKelItem* TChara::GetKelItemByType(int32_t itemType, int64_t beItemID) const {
  auto& self = const_cast<TChara&>(*this);
  int32_t type = ItemTypeOf(uint32_t(itemType));
  switch (ItemCategoryOf(uint32_t(itemType))) {
    case icEquipment: {
      int index = BeItemList.IndexOfItemID(beItemID);
      return index < 0 ? nullptr : &self.BeItemList[index];
    }
    case icConsumable: {
      int index = CoItemList.IndexOfItemType(type);
      return index < 0 ? nullptr : &self.CoItemList[index];
    }
    case icEnhancement: {
      int index = EnItemList.IndexOfItemType(type);
      return index < 0 ? nullptr : &self.EnItemList[index];
    }
    default:
      return nullptr;
  }
}

// Finds the first plain item of the type that is not worn; beItem is left unchanged when there is
// none.
bool TChara::TryGetBeItemByItemTypeWithoutEquip(int32_t itemType, TBeItem*& beItem) const {
  int32_t type = ItemTypeOf(uint32_t(itemType));
  for (const auto& item : BeItemList.Items()) {
    if (item->GetItemType() == type && !Equips.Contains(item.get())) {
      beItem = item.get();
      return true;
    }
  }
  return false;
}

bool TChara::ContainsBeItemByItemTypeWithoutEquip(int32_t itemType) const {
  TBeItem* item = nullptr;
  return TryGetBeItemByItemTypeWithoutEquip(itemType, item);
}

// Walks backwards so Delete(i) does not shift entries still to be checked. Each expired item is
// stripped first so Equips keeps no pointer to it; one still holding a reinforce stone stays in
// the list, unworn.
void TChara::DeletePastStarItems() {
  for (int i = StarBeItemList.Count() - 1; i >= 0; --i) {
    TStarBeItem& item = StarBeItemList[i];
    if (!item.IsPast()) continue;
    if (Equips.Contains(&item)) DoStrip(item.ID, true);
    if (!item.HasReinforceStone()) StarBeItemList.Delete(i);
  }
}
