#include "world/chara/chara.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/code_page.h"
#include "base/log.h"
#include "protocol/messages/community_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/item_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/trade_packets.h"
#include "protocol/result_codes.h"
#include "world/accounts/chara_db.h"
#include "world/chara/wire_records.h"
#include "world/dealings/trade.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

namespace {
constexpr int kMaxNameLength = 13;  // UTF-16 units; the client's name field holds 13 and a NUL
const char kReservedForGuides[] = "学級委員";
const char kReservedForGMs[] = "風紀委員";

bool IsFieldPlace(TFieldState state) {
  return state == TFieldState::fsNormal || state == TFieldState::fsEpisode;
}

template <size_t... I>
std::array<TLockerInventory, kLockerCount> MakeLockers(const TWorldEnv& env, std::index_sequence<I...>) {
  return {{((void)I, TLockerInventory(*env.Items, *env.ItemSerials))...}};
}
}  // namespace

TChara::TChara(TCharaDB& owner, std::string accountID, std::string password)
    : BeItemList(*owner.Env().Items, *owner.Env().ItemSerials),
      CoItemList(*owner.Env().Items),
      EnItemList(*owner.Env().Items),
      StarBeItemList(*owner.Env().Items, *owner.Env().ItemSerials),
      Lockers(MakeLockers(owner.Env(), std::make_index_sequence<kLockerCount>())),
      FOwner(&owner),
      FAccountID(std::move(accountID)),
      FPassword(std::move(password)) {
  RenewSessionKey();
}

TChara::~TChara() = default;

const TWorldEnv& TChara::Env() const { return FOwner->Env(); }

void TChara::RenewSessionKey() {
  int32_t key = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&key), sizeof key) != 1)
    throw std::runtime_error("secure random source unavailable");
  SessionKey = key;
}

// --- Login flags ---

void TChara::SetCharaLogin(bool value) {
  if (!value) {
    ClearTemp();
    FContext = nullptr;
  }
  if (value == FCharaLogin) return;
  FCharaLogin = value;
  FOwner->SetPlaying(*this, value);
  if (value) FOwner->Ranking().Update(*this);
  // Logging in and out both change what a save must write (and whether it may unmark).
  MarkModified();
  const char* format = nullptr;
  if (ServerFrom == TServerFrom::sfSchool)
    format = value ? "School:%sがログインしました" : "School:%sがログアウトしました";
  else if (ServerFrom == TServerFrom::sfAttraction)
    format = value ? "Attraction:%sがログインしました" : "Attraction:%sがログアウトしました";
  if (format) LogFormat(format, Name);
}

void TChara::SetCommLogin(bool value) {
  if (value == FCommLogin) return;
  FCommLogin = value;
  MarkModified();
  if (value) {
    LogFormat("Comm:%sがログインしました", Name);
  } else {
    FCommContext = nullptr;
    LogFormat("Comm:%sがログアウトしました", Name);
  }
}

// --- Reset ---

void TChara::ClearTemp() {
  SetFieldState(TFieldState::fsNone);
  // Still on its way into an episode (no place holds it yet): the instance lets it go.
  if (EpisodeInstance && Env().Episodes) Env().Episodes->LetGo(*this);
  FContext = nullptr;
  FState = 0;
  IsMoving = false;
  FDir = {0, 1};
  TalkNpc.reset();
  EnterShop.reset();
  EnterSkill.reset();
  ShownDialog.reset();
  EpisodeFlags.clear();
  EpisodePoint = 0;
  EpisodeRank = 0;
  KeepObject = nullptr;
  ChargePoint = 0;
  ChargeMax = 2;
  GaugeCurrent = 0;
  LeaveItemDealings();
  FIsBasicRegain = false;
  FIsPotionRegain = false;
  Shout = Env().DefaultShout ? Env().DefaultShout() : false;
}

int64_t TChara::AddTaff(int64_t amount) {
  int64_t old = Taff;
  int64_t held = std::clamp<int64_t>(Taff, 0, kMaxTaff);
  Taff = amount > kMaxTaff - held ? kMaxTaff : held + std::max<int64_t>(amount, 0);
  return Taff - old;
}

bool TChara::TakeTaff(int64_t amount) {
  if (amount < 0 || amount > Taff) return false;
  Taff -= amount;
  return true;
}

void TChara::ClearTradeInfo() {
  if (!Trade) return;
  std::shared_ptr<TTrade> trade = std::move(Trade);
  TChara& partner = *trade->OtherSideOf(*this).Chara;
  if (partner.Trade == trade) partner.Trade.reset();
}

void TChara::CancelTrade() {
  if (!Trade) return;
  Trade->OtherSideOf(*this).Chara->SendPacket(MakePacket<TMsgGameTradeFailedNtf>(tfrCancelled));
  ClearTradeInfo();
}

void TChara::LeaveItemDealings() {
  EnterVMachineID.reset();
  CancelTrade();
}

void TChara::Disconnect() {
  // The world link is cleared by its release, so the community link is read only after it.
  if (FContext) FContext->ReleaseAndDisconnect();
  if (FCommContext) FCommContext->ReleaseAndDisconnect();
}

void TChara::CloseConnections() {
  if (FContext) FContext->Disconnect();
  if (FCommContext) FCommContext->Disconnect();
}

std::string TChara::GetEpisodeFlag(const std::string& name) const {
  auto it = EpisodeFlags.find(name);
  return it == EpisodeFlags.end() ? std::string() : it->second;
}

// --- Setters with notices ---

void TChara::SetNick(const std::string& value) {
  if (value == FNick) return;
  FNick = value;
  if (FCharaLogin) SendPacketToArea(MakePacket<TMsgGameGuildChangeNameNtf>(ID, FNick), nullptr);
}

void TChara::SetLevel(int32_t value) {
  if (value < 0) value = 1;
  if (value > kMaxLevel) value = kMaxLevel;
  if (value == FLevel) return;
  FLevel = value;
  CalcStatus(true);
  FOwner->Ranking().Update(*this);
}

void TChara::SetState(int32_t value) {
  if (value == FState) return;
  FState = value;
  if (value == 0)
    SendPacketToArea(MakePacket<TMsgGameCharStandNtf>(ID), this);
  else if (value == 5 || value == 6)
    SendPacketToArea(MakePacket<TMsgGameCharSitResultNtf>(ID, FPoint, State() == 6, 1), nullptr);
}

void TChara::SetTitleID(int32_t value) {
  if (value == FTitleID) return;
  if (FFieldState == TFieldState::fsNone) {
    FTitleID = value;
    return;
  }
  if (value != 0) {
    FTitleID = value;
    SendPacketToArea(MakePacket<TMsgGameEquipTitleAns>(1, ID, FTitleID), nullptr);
  } else {
    // The strip notice names the title being taken off.
    SendPacketToArea(MakePacket<TMsgGameStripTitleAns>(1, ID, FTitleID), nullptr);
    FTitleID = 0;
  }
}

void TChara::SetPoint(TMapPoint value) {
  if (IsFieldPlace(FFieldState) && Field) Field->AOI().UpdateAOI(*this, value);
  FPoint = value;
}

void TChara::SetNextPoint(const TNextPoint& value) {
  FNextPoint = value;
  SetPoint(value.CurPoint);
  SendPacketToArea(MakePacket<TMsgGameMoveExNtf>(ID, FPoint, FNextPoint), this);
}

void TChara::SetTagType(int32_t value) {
  if (value < 0 || value > 7 || value == FTagType) return;
  FTagType = value;
  if (FCharaLogin) SendPacketToArea(MakePacket<TMsgGameIdTagBackgroundChangeNtf>(ID, FTagType), nullptr);
}

int32_t TChara::RoomFieldID() const {
  return Env().Places ? Env().Places->RoomFieldID(*this) : 0;
}

// --- Sending ---

void TChara::SendPacket(const IKelPacket& packet) const {
  if (FContext) FContext->SendPacket(packet);
}

void TChara::SendPacketComm(const IKelPacket& packet) const {
  if (FCommContext) FCommContext->SendPacket(packet);
}

void TChara::SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const {
  switch (FFieldState) {
    case TFieldState::fsNormal:
    case TFieldState::fsEpisode:
      if (Field) Field->SendPacketToArea(packet, FPoint, excluded);
      break;
    case TFieldState::fsLobby:
      if (Env().Places) Env().Places->SendToLobby(*this, packet, excluded);
      break;
    case TFieldState::fsRoom:
      if (Env().Places) Env().Places->SendToRoom(*this, packet, excluded);
      break;
    case TFieldState::fsNone:
      break;
  }
}

// --- Creation and deletion ---

int TChara::IsValidCharName(const std::string& name) const {
  if (name.empty()) return 1002;
  if (Utf8ToUtf16(name).size() > size_t(kMaxNameLength)) return 1003;
  int index = FOwner->IndexOfCharaName(name);
  if (index >= 0 && !(FHasChara && Name == name)) return 1004;
  if (name.find(kReservedForGuides) != std::string::npos && FAuthType == TAuthType::atNone)
    return 1002;
  if (name.find(kReservedForGMs) != std::string::npos && FAuthType != TAuthType::atGM) return 1002;
  return 1;
}

int TChara::MakeChara(const TMakeCharaRec& rec, int32_t id) {
  if (IsValidCharName(rec.Name) != 1) return kRcBadCharaName;
  if (rec.TelNumber4 < 0 || rec.TelNumber4 > 9999) return kRcBadTelNumber;
  // A school or sex the game does not have would index past the starting equipment; refuse it
  // before a phone number is spent.
  if (rec.School < 1 || rec.School > 2 || rec.Sex < 1 || rec.Sex > 2) return kRcBadBloodType;
  int32_t telNumber = Env().IssueTelNumber(uint16_t(rec.TelNumber4));
  if (rec.BloodType == 0 || rec.BloodType > 4) return kRcBadBloodType;

  ResetCharacter(rec, id);
  TelNumber = telNumber;
  PlaceAtStart();
  ClearTemp();
  MarkModified();
  if (Env().OnMakeChara && Env().OnMakeChara(*this)) return kRcSuccess;

  // Starting equipment by school and sex: the first three are worn, the rest only carried.
  static constexpr int32_t kStartItems[2][2][6] = {
      {{150001, 150002, 150003, 150007, 150008, 150009},
       {150004, 150005, 150006, 150010, 150011, 150012}},
      {{150060, 150061, 150062, 150066, 150067, 150068},
       {150063, 150064, 150065, 150069, 150070, -1}}};
  const int32_t* items = kStartItems[School - 1][Sex - 1];
  for (int i = 0; i < 6; ++i) {
    if (items[i] == -1) continue;
    int index = BeItemList.Add(items[i]);
    if (index >= 0 && i < 3) DoEquipByIndex(index, false);
  }
  CoItemList.IncItem(10005, 20);
  FPoint = kStartPoint;
  FNextPoint.CurPoint = FPoint;
  return kRcSuccess;
}

void TChara::LoadChara(const TMakeCharaRec& rec, int32_t id) {
  ResetCharacter(rec, id);
  TelNumber = rec.TelNumber4;
  ClearTemp();
}

void TChara::ResetCharacter(const TMakeCharaRec& rec, int32_t id) {
  if (FHasChara) FOwner->UnregisterCharaID(ID);
  ID = id != 0 ? id : Env().NextCharaID();
  FHasChara = true;
  FAuthType = TAuthType::atNone;
  FOwner->RegisterCharaID(*this);

  Name = rec.Name;
  Sex = rec.Sex;
  School = rec.School;
  Face = rec.Face;
  Hair = rec.Hair;
  Skin = rec.Skin;
  BirthMonth = rec.BirthMonth;
  BirthDay = rec.BirthDay;
  BloodType = rec.BloodType;

  Equips.Clear();
  BeItemList.Clear();
  CoItemList.Clear();
  EnItemList.Clear();
  StarBeItemList.Clear();
  Weapon = nullptr;
  FLevel = 1;
  for (int w = 1; w <= 4; ++w) {
    DexLevel[w] = 1;
    DexExp[w] = 0;
  }
  Grade = 1;
  GaugeMax = 70000;
  GaugeCurrent = 0;
  ChargePoint = 0;
  ChargeMax = 2;
  Exp = 0;
  Taff = 0;
  FTitleID = 0;
  SkillPoint = 0;
  CalcStatus(true);

  FDir = {0, 1};
  ServerFrom = TServerFrom::sfNone;
  MoveInterval = 400;
  FOwner->Ranking().Update(*this);
}

void TChara::PlaceAtStart() {
  TFieldList* fields = Env().Fields;
  Field = nullptr;
  if (fields && !fields->Empty()) {
    Field = fields->FindByID(kStartFieldID);
    if (!Field) Field = &(*fields)[0];
  }
  // The stored position: the character is in no field yet.
  FPoint = kStartPoint;
  FNextPoint.CurPoint = FPoint;
  SaveFieldId = kStartFieldID;
  SavePoint = kStartPoint;
}

void TChara::FriendDeleted(int32_t friendID) {
  if (!CommLogin()) return;
  std::erase(FriendList, friendID);
  SendPacketComm(MakePacket<TMsgCommFriendDeleteAns>(1, friendID));
}

void TChara::RemoveChara() {
  FOwner->UnregisterCharaID(ID);
  FOwner->Ranking().Remove(*this);
  FGuild = nullptr;
  FHasChara = false;
  Equips.Clear();
  Weapon = nullptr;
  BeItemList.Clear();
  CoItemList.Clear();
  EnItemList.Clear();
  StarBeItemList.Clear();
  std::vector<int32_t> elsewhere;
  for (int32_t friendID : FriendList) {
    try {
      TChara* other = FOwner->TryGetByCharaID(friendID);
      if (other) other->FriendDeleted(ID);
      else elsewhere.push_back(friendID);
    } catch (const std::exception&) {
      // One friend's failure does not keep the others from being told.
    }
  }
  if (!elsewhere.empty() && Env().TellFriendsElsewhere) Env().TellFriendsElsewhere(ID, elsewhere);
  FriendList.clear();
  ClearTemp();
}

// --- Field state ---

void TChara::SetFieldState(TFieldState value) {
  if (value == FFieldState) return;
  LeaveItemDealings();
  bool proceed = true;
  try {
    FState = 0;
    IsMoving = false;
    proceed = LeaveFieldState(value);
  } catch (const std::exception&) {
    if (Env().Places) Env().Places->DropRoom(*this);
    FFieldState = TFieldState::fsNone;
    // Not released here: this change may itself be part of a release (a logout leaves its
    // place through here), which must not be entered a second time.
    CloseConnections();
    return;
  }
  // Arrival at a started episode completes later, through fsNone -> fsEpisode.
  if (!proceed) {
    FFieldState = TFieldState::fsNone;
    return;
  }
  FFieldState = value;
  EnterFieldState();
}

bool TChara::LeaveFieldState(TFieldState next) {
  IPlaceRules* places = Env().Places;
  switch (FFieldState) {
    case TFieldState::fsNormal:
      LogFormat("LeaveField: %s(%s)", Field ? Field->Name() : std::string(), Name);
      PrevField = Field;
      PrevPoint = FPoint;
      SendPacketToArea(MakePacket<TMsgGameOtherCharDisappearNtf>(ID, false), this);
      if (Field) Field->Remove(*this);
      break;
    case TFieldState::fsLobby:
      // The stored position: the character is in no field while in a lobby.
      Field = PrevField;
      FPoint = PrevPoint;
      FNextPoint.CurPoint = FPoint;
      if (places) places->LeaveLobby(*this, next);
      break;
    case TFieldState::fsRoom:
      Field = PrevField;
      FPoint = PrevPoint;
      if (places && !places->LeaveRoom(*this, next)) return false;
      break;
    case TFieldState::fsEpisode: {
      // Off the instance's lists first, a carried object dropped where the character stands; the
      // field's area sees the character go before the instance tells the party it left and runs
      // its hook. The place rules then free a deserted room.
      auto leaveField = [this] {
        SendPacketToArea(MakePacket<TMsgGameOtherCharDisappearNtf>(ID, false), this);
        if (Field) Field->Remove(*this);
        // The stored position: written after the character left the episode field, so the
        // area-of-interest grid of that field is not touched again.
        Field = PrevField;
        FPoint = PrevPoint;
      };
      if (Env().Episodes) Env().Episodes->Leave(*this, leaveField);
      else leaveField();
      if (places) places->LeaveEpisode(*this);
      break;
    }
    case TFieldState::fsNone:
      break;
  }
  return true;
}

void TChara::EnterFieldState() {
  IPlaceRules* places = Env().Places;
  switch (FFieldState) {
    case TFieldState::fsNormal:
      LogFormat("EnterField: %s(%s)", Field ? Field->Name() : std::string(), Name);
      FNextPoint.CurPoint = FPoint;
      if (Field) Field->Add(*this);
      break;
    case TFieldState::fsLobby:
      if (places) places->EnterLobby(*this);
      break;
    case TFieldState::fsRoom:
      FPoint = {19, 21};  // the wait room's standing cell
      FNextPoint.CurPoint = FPoint;
      if (places) places->EnterRoom(*this);
      break;
    case TFieldState::fsEpisode:
      FNextPoint.CurPoint = FPoint;
      if (places) places->EnterEpisode(*this);
      break;
    case TFieldState::fsNone:
      break;
  }
}

void TChara::StartMoveToField(int32_t fieldID, uint16_t x, uint16_t y, TMoveMethod method) {
  IsFieldLoading = true;
  LeaveItemDealings();
  TFieldList* fields = Env().Fields;
  if (FFieldState == TFieldState::fsEpisode) {
    // The episode played, or on arrival the one the character's room has started.
    fields = Env().Episodes ? Env().Episodes->Fields(*this) : nullptr;
    if (!fields && Env().Places) fields = Env().Places->EpisodeFields(*this);
  }
  TField* target = fields ? fields->FindByID(fieldID) : nullptr;
  if (!target) return;

  FState = 0;
  IsMoving = false;
  // Only a character standing in a field is filed in its grid; in a lobby or room the field is
  // just where it will return to.
  bool inField = IsFieldPlace(FFieldState);
  if (Field && inField) {
    SendPacketToArea(MakePacket<TMsgGameOtherCharDisappearNtf>(ID, false), this);
    Field->Remove(*this);
  }
  Field = target;
  // The stored position, written directly: the grid learns it through Add below.
  FPoint = {x, y};
  FNextPoint.CurPoint = FPoint;
  if (inField) Field->Add(*this);

  switch (method) {
    case TMoveMethod::mmNormal: {
      auto notice = MakePacket<TMsgGameFieldLoadingStartNtf>(FieldLoadKindOf(*this), FieldLoadPlaceOf(*this));
      if (notice->BodySize() > 0) SendPacket(notice);
      break;
    }
    case TMoveMethod::mmWarp:
      SendPacket(MakePacket<TMsgGameWarpAns>(FieldPlaceOf(*this)));
      break;
    case TMoveMethod::mmRevival:
      SendPacket(MakePacket<TMsgGameRevivalCharStartPointAns>(ID, FieldIDOf(Field), FPoint, CurrentHP()));
      break;
  }
  if (Field->IsHuntField() && Weapon) SendPacket(MakePacket<TMsgGameWeaponFrameInfoReq>(EquipItemInfoOf(*Weapon)));
}
