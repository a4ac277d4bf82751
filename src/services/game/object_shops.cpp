// The school session's handlers of the fixed shops of a field: what using a hair dresser, a
// locker or a vending machine opens, and the requests made inside them.
#include <ctime>

#include "places/lobby/episode_gate.h"
#include "places/lobby/lobby_moves.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/object_shop_packets.h"
#include "protocol/result_codes.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/dealings/hair_dresser.h"
#include "world/dealings/item_dealings.h"
#include "world/dealings/locker_moves.h"
#include "world/dealings/vending_machine.h"
#include "world/field/field.h"
#include "world/field/field_object.h"

namespace {

// Every locker entry lists this many expiry times, all with the same value.
constexpr int kShownLockers = 5;

// A year from now in local time as a Windows file time (100 ns since 1601-01-01).
int64_t LockerExpiry() {
  // 365 days of 24 hours: 8760 × 3600 = 31,536,000 seconds; leap days are not counted.
  constexpr int64_t kYearSeconds = 8760 * 3600;
  constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the UTC offset makes the count follow local time. For example, at UTC+9 tm_gmtoff is
  // 32,400 seconds.
  int64_t localSeconds = int64_t(now) + local.tm_gmtoff;
  // Multiplying seconds by 10,000,000 gives 100 ns units, and the epoch shift moves the origin to
  // 1601. For now = 0 at offset 0, the result is 315,360,000,000,000 + 116,444,736,000,000,000.
  return (localSeconds + kYearSeconds) * 10000000 + kUnixEpochAsFileTime;
}

// Copies each product's Secret, ItemType and Amount, in ProductList order, into the wire record.
std::vector<TVMachineProductInfo> ProductsOf(const TVMachine& machine) {
  std::vector<TVMachineProductInfo> list;
  for (const auto& p : machine.ProductList) list.push_back({p->Secret, p->ItemType, p->Amount});
  return list;
}

}  // namespace

// Picks what to open by the object's dynamic type, testing vending machine, locker, hair dresser
// and episode gate in that order. Any other object, or a gate without a lobby, does nothing.
void TSchoolSession::OpenFieldObject(TFieldObject& object) {
  TChara& chara = Chara();
  if (auto* machine = dynamic_cast<TVMachine*>(&object)) {
    // Records which machine the character is in; the leave handler finds the machine's SubID
    // through this id.
    chara.EnterVMachineID = machine->ID;
    SendPacket(MakePacket<TMsgVMachineEnterNtf>(machine->SubID));
    // Fill runs before the product list and total are read, so the client sees the filled state.
    machine->Fill();
    SendPacket(MakePacket<TMsgVMachineProductInfoNtf>(machine->SubID, machine->Price, ProductsOf(*machine),
                                                      machine->TotalAmount));
  } else if (dynamic_cast<TLocker*>(&object)) {
    // Lockers show the same computed expiry on every slot.
    SendPacket(MakePacket<TMsgLockerEnterNtf>(std::vector<int64_t>(kShownLockers, LockerExpiry())));
  } else if (dynamic_cast<THairDresser*>(&object)) {
    SendPacket(MakePacket<TMsgGameEnterHairShopNtf>(HairStyles()));
  } else if (auto* gate = dynamic_cast<TEpisodeGate*>(&object); gate && gate->Lobby) {
    // An episode gate takes the character into the lobby it names.
    MoveToLobby(chara, *gate->Lobby);
  }
}

// --- Hair dresser ---

void TSchoolSession::MsgGameChangeHairReq() {
  TChara& chara = Chara();
  THairChange change = ChangeHair(chara, ReadRequest<THairChangeRequest>(FRecvBuf).Hair);
  // The answer is built after ChangeHair, so it carries the character's hair as it now stands: the
  // new hair on success.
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
  // Indices run from 0 to kLockerCount - 1; any other index gets no answer at all.
  if (index < 0 || index >= kLockerCount) return;
  SendPacket(MakePacket<TMsgLockerOpenAns>(index));
  SendPacket(MakePacket<TMsgLockerItemListNtf>(index, LockerItemsOf(chara.Lockers[size_t(index)])));
}

void TSchoolSession::MsgLockerMoveItemReq() {
  TChara& chara = Chara();
  const auto request = ReadRequest<TLockerMoveRequest>(FRecvBuf);
  // The index and the direction are both checked before MoveLockerItem runs; a request that fails
  // either check gets no answer.
  if (request.Index < 0 || request.Index >= kLockerCount) return;
  if (request.Direction != kLockerToInventory && request.Direction != kInventoryToLocker) return;
  TLockerMove move = MoveLockerItem(chara, request);
  // A refusal echoes the request as it came, so the client's window can put the item back.
  if (move.RC != kRcSuccess)
    return SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(move.RC, request.Index, request.Direction,
                                                                request.ItemCode, request.Value, request.Stones));
  // On success, the item code and stones come from the move result, while the value is echoed from
  // the request.
  SendPacket(MakePacket<TMsgLockerMoveItemCompleteNtf>(move.RC, request.Index, request.Direction, move.ItemCode,
                                                       request.Value, move.Stones));
}

// --- Vending machines ---

void TSchoolSession::MsgVMachineBuyReq() {
  TChara& chara = Chara();
  // EnteredVMachine resolves the machine from the request's SubID; when it gives null, no answer
  // is sent.
  TVMachine* machine = EnteredVMachine(chara, ReadRequest<TVMachineBuyRequest>(FRecvBuf).SubID);
  if (!machine) return;
  TVMachineSale purchase = BuyFromVMachine(chara, *machine);
  // A failed purchase answers with its code and zero in every other field.
  if (purchase.RC != kRcSuccess) return SendPacket(MakePacket<TMsgVMachineBuyAns>(purchase.RC, 0, 0, 0, 0, 0));
  // Price, the character's Taff and the machine's total are read after the sale, so they show the
  // state the sale left.
  SendPacket(MakePacket<TMsgVMachineBuyAns>(purchase.RC, purchase.ItemType, purchase.Amount, machine->Price,
                                            chara.Taff, machine->TotalAmount));
}

void TSchoolSession::MsgVMachineLeaveReq() {
  TChara& chara = Chara();
  // Leaving with no machine entered, or with no field, sends nothing.
  if (!chara.EnterVMachineID || !chara.Field) return;
  int index = chara.Field->FieldObjectList.IndexOfObjectID(*chara.EnterVMachineID);
  // If the entered machine is no longer among the field objects, SubID 0 is answered; the entered
  // id is cleared either way.
  int32_t subID = index >= 0 ? chara.Field->FieldObjectList[size_t(index)].SubID : 0;
  chara.EnterVMachineID.reset();
  SendPacket(MakePacket<TMsgVMachineLeaveAns>(subID));
}
