// The school session's handlers of the fixed shops of a field: what using a hair dresser, a
// locker or a vending machine opens, and the requests made inside them.
#include <chrono>
#include <ctime>
#include <limits>

#include "data/items/item_code.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/object_shop_packets.h"
#include "protocol/result_codes.h"
#include "services/game/school_session.h"
#include "world/chara.h"
#include "world/field.h"
#include "world/field_object.h"
#include "world/hair_dresser.h"
#include "world/item_dealings.h"
#include "world/lobby/lobby_moves.h"
#include "world/vending_machine.h"
#include "world/wire_records.h"

namespace {

constexpr int kShownLockers = 5;
constexpr uint8_t kLockerToInventory = 1;
constexpr uint8_t kInventoryToLocker = 2;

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
  THairChange change = ChangeHair(chara, ReadRequest<THairChangeRequest>(FRecvBuf).Hair);
  auto answer = MakePacket<TMsgGameChangeHairAns>(change.EC, chara.ID, chara.Sex, chara.Hair, change.Paid);
  // Everyone around sees the new hair; a refusal only resets the sender's window.
  if (change.EC == kEcSuccess) chara.SendPacketToArea(answer, nullptr);
  else SendPacket(answer);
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
  int32_t index = ReadRequest<TLockerOpenRequest>(FRecvBuf).Index;
  if (index < 0 || index >= kLockerCount) return;
  SendPacket(MakePacket<TMsgLockerOpenAns>(index));
  SendPacket(MakePacket<TMsgLockerItemListNtf>(index, LockerItemsOf(chara.Lockers[size_t(index)])));
}

void TSchoolSession::MsgLockerMoveItemReq() {
  TChara& chara = Chara();
  const TLockerMoveRequest request = ReadRequest<TLockerMoveRequest>(FRecvBuf);
  const int32_t index = request.Index;
  const uint8_t direction = request.Direction;
  const uint32_t code = request.ItemCode;
  const int64_t value = request.Value;
  if (index < 0 || index >= kLockerCount) return;
  if (direction != kLockerToInventory && direction != kInventoryToLocker) return;

  auto fail = [&](uint16_t rc) {
    SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(rc, index, direction, code, value, request.Stones));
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
      return fail(kRcItemNotAvailable);
    if (direction == kInventoryToLocker && locker.Count() >= TLockerInventory::kCapacity)
      return fail(kRcLockerFull);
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
    if (!held) return fail(kRcItemNotAvailable);
    bool fits = co ? CanAddCoItem(toInventory ? chara.CoItemList : locker.CoItemList, type, value)
                   : CanAddEnItem(toInventory ? chara.EnItemList : locker.EnItemList, type, value);
    // A new type needs a free place in the locker.
    bool newInLocker = co ? locker.CoItemList.IndexOfItemType(type) < 0 : locker.EnItemList.IndexOfItemType(type) < 0;
    if (!toInventory && newInLocker && locker.Count() >= TLockerInventory::kCapacity) fits = false;
    if (!fits) return fail(toInventory ? kRcInventoryFull : kRcLockerFull);
    auto move = [&](auto& from, auto& to) {
      to.IncItem(type, int32_t(value));
      from.DecItem(type, int32_t(value));
    };
    if (co) toInventory ? move(locker.CoItemList, chara.CoItemList) : move(chara.CoItemList, locker.CoItemList);
    else toInventory ? move(locker.EnItemList, chara.EnItemList) : move(chara.EnItemList, locker.EnItemList);
  } else {
    return fail(kRcItemNotAvailable);
  }
  chara.MarkModified();
  SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(1, index, direction, MakeItemCode(category, type), value,
                                                       movedStones));
}

// --- Vending machines ---

void TSchoolSession::MsgVMachineBuyReq() {
  TChara& chara = Chara();
  TVMachine* machine = EnteredVMachine(chara, ReadRequest<TVMachineBuyRequest>(FRecvBuf).SubID);
  if (!machine) return;
  TVMachineSale purchase = BuyFromVMachine(chara, *machine);
  if (purchase.RC != kRcSuccess) return SendPacket(MakePacket<TMsgVMachineBuyAns>(purchase.RC, 0, 0, 0, 0, 0));
  SendPacket(MakePacket<TMsgVMachineBuyAns>(purchase.RC, purchase.ItemType, purchase.Amount, machine->Price,
                                            chara.Taff, machine->TotalAmount));
}

void TSchoolSession::MsgVMachineLeaveReq() {
  TChara& chara = Chara();
  if (!chara.EnterVMachineID || !chara.Field) return;
  int index = chara.Field->FieldObjectList.IndexOfObjectID(*chara.EnterVMachineID);
  int32_t subID = index >= 0 ? chara.Field->FieldObjectList[size_t(index)].SubID : 0;
  chara.EnterVMachineID.reset();
  SendPacket(MakePacket<TMsgVMachineLeaveAns>(subID));
}
