// The school session's handlers of the fixed shops of a field: what using a hair dresser, a
// locker or a vending machine opens, and the requests made inside them.
#include <chrono>
#include <ctime>
#include <limits>

#include "data/items/item_code.h"
#include "protocol/messages/object_shop_packets.h"
#include "services/game/school_session.h"
#include "world/chara.h"
#include "world/field.h"
#include "world/field_object.h"
#include "world/item_dealings.h"
#include "world/lobby/lobby_moves.h"
#include "world/wire_records.h"

namespace {

constexpr int64_t kHairPrice = 100;
constexpr int16_t kNotEnoughMoneyForHair = 10067;
constexpr uint16_t kNotEnoughMoneyForMachine = 10190;
constexpr uint16_t kLockerItemMissing = 10196;
constexpr uint16_t kInventoryRefused = 10195;
constexpr uint16_t kLockerRefused = 10194;
constexpr int kShownLockers = 5;
constexpr uint8_t kLockerToInventory = 1;
constexpr uint8_t kInventoryToLocker = 2;

// The styles of the hair dresser, the same for both sexes: 0..5, then h01..h03 for h in 1..9 and
// 11..16.
const std::vector<THairStyleOffer>& HairStyles() {
  static const std::vector<THairStyleOffer> styles = [] {
    std::vector<THairStyleOffer> list;
    for (int32_t h = 0; h <= 5; ++h) list.push_back({h, kHairPrice});
    for (int32_t h = 1; h <= 16; ++h) {
      if (h == 10) continue;
      for (int32_t v = 1; v <= 3; ++v) list.push_back({h * 100 + v, kHairPrice});
    }
    return list;
  }();
  return styles;
}

bool IsListedHairStyle(int32_t hair) {
  for (const THairStyleOffer& s : HairStyles())
    if (s.Hair == hair) return true;
  return false;
}

// A year from now in local time as a Windows file time (100 ns since 1601-01-01).
int64_t LockerExpiry() {
  constexpr int64_t kYearSeconds = 8760 * 3600;
  constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int64_t localSeconds = int64_t(now) + local.tm_gmtoff;
  return (localSeconds + kYearSeconds) * 10000000 + kUnixEpochAsFileTime;
}

std::vector<TVMachineProductInfo> ProductsOf(const TVMachine& machine) {
  std::vector<TVMachineProductInfo> list;
  for (const auto& p : machine.ProductList) list.push_back({p->Secret, p->ItemType, p->Amount});
  return list;
}

}  // namespace

void TSchoolSession::OpenFieldObject(TFieldObject& object) {
  TChara& chara = Chara();
  if (auto* machine = dynamic_cast<TVMachine*>(&object)) {
    chara.EnterVMachineID = machine->ID;
    SendPacket(MakePacket<TMsgVMachineEnterNtf>(machine->SubID));
    machine->Fill();
    SendPacket(MakePacket<TMsgVMachineProductInfoNtf>(machine->SubID, machine->Price, ProductsOf(*machine),
                                                      machine->TotalAmount));
  } else if (dynamic_cast<TLocker*>(&object)) {
    SendPacket(MakePacket<TMsgLockerEnterNtf>(std::vector<int64_t>(kShownLockers, LockerExpiry())));
  } else if (dynamic_cast<THairDresser*>(&object)) {
    SendPacket(MakePacket<TMsgGameEnterHairShopNtf>(HairStyles()));
  } else if (auto* gate = dynamic_cast<TEpisodeGate*>(&object); gate && gate->FLobby) {
    MoveToLobby(chara, *gate->FLobby);
  }
}

// --- Hair dresser ---

void TSchoolSession::MsgGameChangeHairReq() {
  TChara& chara = Chara();
  int32_t hair = FRecvBuf.ReadInt32();
  // A style the dresser does not offer is refused as a lack of money is: the window resets to
  // the hair the character has.
  if (!IsListedHairStyle(hair) || chara.Taff < kHairPrice) {
    SendPacket(MakePacket<TMsgGameChangeHairAns>(kNotEnoughMoneyForHair, chara.ID, chara.Sex, chara.Hair, 0));
    return;
  }
  chara.Hair = hair;
  chara.Taff -= kHairPrice;
  chara.MarkModified();
  chara.SendPacketToArea(MakePacket<TMsgGameChangeHairAns>(0, chara.ID, chara.Sex, chara.Hair, kHairPrice), nullptr);
}

void TSchoolSession::MsgGameLeaveHairShopReq() {
  Chara();
  SendPacket(MakePacket<TMsgGameLeaveHairShopNtf>());
}

// --- Lockers ---

void TSchoolSession::MsgLockerLeaveReq() {
  Chara();
  SendPacket(MakePacket<TMsgLockerLeaveNtf>());
}

void TSchoolSession::MsgLockerOpenReq() {
  TChara& chara = Chara();
  int32_t index = FRecvBuf.ReadInt32();
  if (index < 0 || index >= kLockerCount) return;
  SendPacket(MakePacket<TMsgLockerOpenAns>(index));
  SendPacket(MakePacket<TMsgLockerItemListNtf>(index, LockerItemsOf(chara.Lockers[size_t(index)])));
}

void TSchoolSession::MsgLockerMoveItemReq() {
  TChara& chara = Chara();
  int32_t index = FRecvBuf.ReadInt32();
  uint8_t direction = FRecvBuf.ReadByte();
  FRecvBuf.ReadSeek(3);
  uint32_t code = uint32_t(FRecvBuf.ReadInt32());
  int64_t value = FRecvBuf.ReadInt64();
  TStoneTypes stones{};
  for (int32_t& s : stones) s = FRecvBuf.ReadInt32();
  if (index < 0 || index >= kLockerCount) return;
  if (direction != kLockerToInventory && direction != kInventoryToLocker) return;

  auto fail = [&](uint16_t rc) {
    SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(rc, index, direction, code, value, stones));
  };
  TLockerInventory& locker = chara.Lockers[size_t(index)];
  uint8_t category = ItemCategoryOf(code);
  int32_t type = ItemTypeOf(code);
  TStoneTypes movedStones{};

  if (category == icEquipment) {
    TBeItemList& from = direction == kLockerToInventory ? locker.BeItemList : chara.BeItemList;
    int at = from.IndexOfItemID(value);
    // A worn piece stays with its owner until taken off.
    if (at < 0 || (direction == kInventoryToLocker && IsEquipped(chara, from[at])))
      return fail(kLockerItemMissing);
    if (direction == kInventoryToLocker && locker.Count() >= TLockerInventory::kCapacity)
      return fail(kLockerRefused);
    std::unique_ptr<TBeItem> item = from.Extract(at);
    movedStones = item->ReinforceSlot.Slots;
    type = item->GetItemType();  // the answer names the piece as it is, whatever type was sent
    if (direction == kLockerToInventory) chara.BeItemList.Add(std::move(item));
    else locker.Add(item);
  } else if (category == icConsumable || category == icEnhancement) {
    bool co = category == icConsumable;
    bool toInventory = direction == kLockerToInventory;
    bool held = co ? CanTakeCount(toInventory ? locker.CoItemList : chara.CoItemList, type, value)
                   : CanTakeCount(toInventory ? locker.EnItemList : chara.EnItemList, type, value);
    if (!held) return fail(kLockerItemMissing);
    bool fits = co ? CanAddCoItem(toInventory ? chara.CoItemList : locker.CoItemList, type, value)
                   : CanAddEnItem(toInventory ? chara.EnItemList : locker.EnItemList, type, value);
    // A new type needs a free place in the locker.
    bool newInLocker = co ? locker.CoItemList.IndexOfItemType(type) < 0 : locker.EnItemList.IndexOfItemType(type) < 0;
    if (!toInventory && newInLocker && locker.Count() >= TLockerInventory::kCapacity) fits = false;
    if (!fits) return fail(toInventory ? kInventoryRefused : kLockerRefused);
    auto move = [&](auto& from, auto& to) {
      to.IncItem(type, int32_t(value));
      from.DecItem(type, int32_t(value));
    };
    if (co) toInventory ? move(locker.CoItemList, chara.CoItemList) : move(chara.CoItemList, locker.CoItemList);
    else toInventory ? move(locker.EnItemList, chara.EnItemList) : move(chara.EnItemList, locker.EnItemList);
  } else {
    return fail(kLockerItemMissing);
  }
  chara.MarkModified();
  SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(1, index, direction, MakeItemCode(category, type), value,
                                                       movedStones));
}

// --- Vending machines ---

void TSchoolSession::MsgVMachineBuyReq() {
  TChara& chara = Chara();
  int32_t subID = FRecvBuf.ReadInt32();
  TVMachine* machine = EnteredVMachine(chara, subID);
  if (!machine) return;
  auto refuse = [this] { SendPacket(MakePacket<TMsgVMachineBuyAns>(kNotEnoughMoneyForMachine, 0, 0, 0, 0, 0)); };
  if (machine->Price < 0 || chara.Taff < machine->Price) return refuse();
  const TVMachineProduct* product = machine->RandomOne();
  // A machine with nothing to give, or a product the bag cannot take, charges nothing; the
  // buyer's window still gets its (failed) answer.
  if (!product || !CanAddCoItem(chara.CoItemList, product->ItemType, product->Amount)) return refuse();
  int32_t itemType = product->ItemType, amount = product->Amount;
  chara.CoItemList.IncItem(itemType, amount);
  chara.Taff -= machine->Price;
  machine->TotalAmount -= 1;
  machine->Fill();
  chara.MarkModified();
  SendPacket(MakePacket<TMsgVMachineBuyAns>(1, itemType, amount, machine->Price, chara.Taff, machine->TotalAmount));
}

void TSchoolSession::MsgVMachineLeaveReq() {
  TChara& chara = Chara();
  if (!chara.EnterVMachineID || !chara.Field) return;
  int index = chara.Field->FieldObjectList.IndexOfObjectID(*chara.EnterVMachineID);
  int32_t subID = index >= 0 ? chara.Field->FieldObjectList[size_t(index)].SubID : 0;
  chara.EnterVMachineID.reset();
  SendPacket(MakePacket<TMsgVMachineLeaveAns>(subID));
}
