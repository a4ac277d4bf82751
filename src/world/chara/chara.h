// TChara: one account with its one player character and all the run-time state of a player.
// Owned by the account list TCharaDB for the whole run; sessions, fields, lobbies, rooms and
// monsters only refer to it. Every operation runs under the global lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/points.h"
#include "data/items/equips.h"
#include "data/items/item_lists.h"
#include "data/items/kel_item.h"
#include "data/items/locker_inventory.h"
#include "protocol/kel_packet.h"
#include "protocol/messages/combat_packets.h"
#include "world/chara/chara_connection.h"
#include "world/npc/script_value.h"

class TCharaDB;
class TEpisodeInstance;
class TEpisodeObject;
class TField;
class TGuild;
class TLobby;
class TNpc;
class TNpcBuy;
class TNpcDialog;
class TNpcSkill;
class TTrade;
class TWaitRoom;
struct TSkillDesc2Data;
struct TWorldEnv;

enum class TAuthType : uint8_t { atNone, atNavi, atGM };
enum class TServerFrom : uint8_t { sfNone, sfLogin, sfSchool, sfAttraction };
enum class TFieldState : uint8_t { fsNone, fsNormal, fsLobby, fsRoom, fsEpisode };
enum class TMoveMethod : uint8_t { mmNormal, mmWarp, mmRevival };

struct TMemoPoint {
  bool Available = false;
  TField* Field = nullptr;
  TMapPoint Point;
};

// One quick-use slot: Kind 0 empty, 2 equipment, 3 consumable, 105 star equipment.
struct TQuickSlotItem {
  int32_t Kind = 0;
  int64_t BeItemID = 0;  // kinds 2 and 105 (the star item's ID for 105)
  int32_t CoItemType = 0;  // kind 3
  int32_t Dummy = 0;
};

// What the client sends to make a character.
struct TMakeCharaRec {
  std::string Name;
  int32_t TelNumber4 = 0;
  int32_t Sex = 0, School = 0, Face = 0, Hair = 0, Skin = 0;
  uint8_t BirthMonth = 0, BirthDay = 0, BloodType = 0;
};

constexpr int kMaxLevel = 300;
constexpr int kMaxDexLevel = 200;
constexpr int kLockerCount = 6;
// The most money a character can hold; every gain stops there.
constexpr int64_t kMaxTaff = 9999999999999999;
constexpr int kQuickSlotCount = 10;
constexpr int kMemoPointCount = 10;
constexpr int kHotKeyPages = 4;  // one page per weapon type 1..4
constexpr int kHotKeysPerPage = 9;
constexpr int kStartFieldID = 90;
constexpr TMapPoint kStartPoint{124, 165};

class TChara {
 public:
  // A new account object of the list; the account has no character yet.
  TChara(TCharaDB& owner, std::string accountID, std::string password);
  ~TChara();
  TChara(const TChara&) = delete;
  TChara& operator=(const TChara&) = delete;

  TCharaDB& Owner() const { return *FOwner; }
  const TWorldEnv& Env() const;

  // --- Connection and account ---
  bool CharaLogin() const { return FCharaLogin; }
  void SetCharaLogin(bool value);
  bool CommLogin() const { return FCommLogin; }
  void SetCommLogin(bool value);
  ICharaConnection* Context() const { return FContext; }
  void SetContext(ICharaConnection* context) { FContext = context; }
  ICharaConnection* CommContext() const { return FCommContext; }
  void SetCommContext(ICharaConnection* context) { FCommContext = context; }
  const std::string& AccountID() const { return FAccountID; }
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string password) { FPassword = std::move(password); }
  bool HasChara() const { return FHasChara; }
  TAuthType AuthType() const { return FAuthType; }
  void SetAuthType(TAuthType value) { FAuthType = value; }
  // Set when the account has something the store does not have yet. Marking it changed also
  // bumps ModifiedSerial, so a save that copied the account before the change can tell that its
  // copy is old and leave the mark for the next save.
  bool Modified() const { return FModified; }
  void SetModified(bool value) {
    if (value) MarkModified();
    else FModified = false;
  }
  void MarkModified() {
    FModified = true;
    ++FModifiedSerial;
  }
  uint64_t ModifiedSerial() const { return FModifiedSerial; }
  bool Freshly() const { return FFreshly; }
  void SetFreshly(bool value) { FFreshly = value; }
  // A new key from the operating system's secure random source.
  void RenewSessionKey();

  bool AccLogin = false;
  TServerFrom ServerFrom = TServerFrom::sfNone;
  int32_t SessionKey = 0;
  bool Denied = false;
  // The stored document could not be read whole: the store keeps its row as it was, so the
  // account may not log in (nothing it did would be saved) until an operator repairs the row.
  bool Damaged = false;

  // --- Location and presence ---
  TFieldState FieldState() const { return FFieldState; }
  void SetFieldState(TFieldState value);
  TMapPoint Point() const { return FPoint; }
  // Moves the character; inside a field or an episode the area-of-interest grid follows first.
  void SetPoint(TMapPoint value);
  const TNextPoint& NextPoint() const { return FNextPoint; }
  // Stores a move order, moves to its start cell and tells the area.
  void SetNextPoint(const TNextPoint& value);
  TPoint Dir() const { return FDir; }
  void SetDir(TPoint value) { FDir = value; }
  TLobby* Lobby() const { return FLobby; }
  void SetLobby(TLobby* lobby) { FLobby = lobby; }
  int32_t LobbyPage() const { return FLobbyPage; }
  void SetLobbyPage(int32_t page) { FLobbyPage = page; }
  TWaitRoom* Room() const { return FRoom; }
  void SetRoom(TWaitRoom* room) {
    FRoom = room;
    FRoomReady = false;
  }
  bool RoomReady() const { return FRoomReady; }
  // Only the flag; the lobby code tells the room (SetRoomReady in places/lobby/lobby_moves.h).
  void StoreRoomReady(bool value) { FRoomReady = value; }
  // The field of the character's wait room (0 without the lobby code).
  int32_t RoomFieldID() const;

  TField* Field = nullptr;
  bool IsMoving = false;
  TMapPoint AOIPoint;
  TField* PrevField = nullptr;
  TMapPoint PrevPoint;
  uint8_t TeamID = 0;
  bool IsFieldLoading = false;
  int32_t MoveInterval = 400;
  // When the last position correction went to the client (none yet: empty).
  std::optional<uint32_t> LastPosCorrection;
  int32_t SaveFieldId = kStartFieldID;
  TMapPoint SavePoint = kStartPoint;
  std::array<TMemoPoint, kMemoPointCount> MemoPoints{};

  // --- Appearance and profile ---
  const std::string& Nick() const { return FNick; }
  void SetNick(const std::string& value);
  int32_t TitleID() const { return FTitleID; }
  void SetTitleID(int32_t value);
  int32_t TagType() const { return FTagType; }
  void SetTagType(int32_t value);

  int32_t ID = 0;
  std::string Name;
  int32_t Grade = 1;
  // Money held: read freely, changed only through AddTaff and TakeTaff.
  int64_t Taff = 0;
  int32_t School = 0;
  int32_t TelNumber = 0;
  int32_t Sex = 0, Face = 0, Hair = 0, Skin = 0;
  uint8_t BirthMonth = 0, BirthDay = 0, BloodType = 0;
  bool ShowPicket = false;
  std::string Contents;
  bool Shout = false;
  TGuild* Guild() const { return FGuild; }
  void SetGuild(TGuild* guild) { FGuild = guild; }

  // --- Status ---
  int32_t Level() const { return FLevel; }
  void SetLevel(int32_t value);
  int32_t Pow() const { return FPow; }
  int32_t Speed() const { return FSpeed; }
  int32_t Skill() const { return FSkill; }
  int32_t Luck() const { return FLuck; }
  int32_t MaxHP() const { return FMaxHP; }
  int32_t Atk() const { return FAtk; }
  int32_t Def() const { return FDef; }
  int32_t Hit() const { return FHit; }
  int32_t Evasion() const { return FEvasion; }
  int32_t Critical() const { return FCritical; }
  int32_t AtkSpeed() const { return FAtkSpeed; }
  int32_t MovSpeed() const { return FMovSpeed; }
  int32_t CoolTime() const { return FCoolTime; }
  float AtkSpeedF() const { return FAtkSpeedF; }
  float MoveSpeedF() const { return FMoveSpeedF; }
  // The factors the speed status gives (both alike); the speed command may set others.
  float NormalSpeedF() const { return float(FSpeed * 0.65 * 0.0003 + 1); }
  void SetSpeedFactors(float atk, float move) {
    FAtkSpeedF = atk;
    FMoveSpeedF = move;
  }
  int32_t MaxExp() const { return FMaxExp; }
  int32_t BaseHP() const { return FPow * 7; }
  int32_t BaseAtk() const { return FPow * 65; }
  int32_t BaseDef() const { return FPow * 65; }
  int32_t BaseHit() const { return FSkill * 65; }
  double BasicRegainSpeed() const { return FSpeed / 10.0; }  // HP per second
  // Posture: 0 stand, 5 and 6 sitting; reads 1 (down) while the character has no HP.
  int32_t State() const { return CurrentHP() <= 0 ? 1 : FState; }
  void SetState(int32_t value);

  int32_t Exp = 0;
  int32_t SkillPoint = 0;
  std::array<int32_t, 5> DexLevel{0, 1, 1, 1, 1};  // index 1..4 by weapon type
  std::array<int32_t, 5> DexExp{};                 // index 1..4 by weapon type
  int32_t GaugeMax = 70000;
  int32_t GaugeCurrent = 0;
  uint8_t ChargePoint = 0;
  uint8_t ChargeMax = 2;

  // --- HP ---
  // Rounded half away from zero.
  int32_t CurrentHP() const;
  // Clamped to 0..MaxHP.
  void SetCurrentHP(int32_t value);
  double InnerCurrentHP() const { return FInnerCurrentHP; }
  bool IsBasicRegain() const { return FIsBasicRegain; }
  void SetIsBasicRegain(bool value);
  bool IsPotionRegain() const { return FIsPotionRegain; }
  void Heal(double value);
  // One frame: natural regeneration and a running potion.
  void Update();

  // --- Items ---
  TEquips Equips;
  TEquippableItem* Weapon = nullptr;
  TBeItemList BeItemList;
  TCoItemList CoItemList;
  TEnItemList EnItemList;
  TStarBeItemList StarBeItemList;
  std::array<TLockerInventory, kLockerCount> Lockers;
  std::array<TQuickSlotItem, kQuickSlotCount> QuickSlots{};
  int32_t ShopPoint = 100000;
  std::vector<const TSkillDesc2Data*> SkillList;
  // The client's skill hot keys: [weapon type - 1][key 0..8].
  std::array<std::array<int32_t, kHotKeysPerPage>, kHotKeyPages> SkillHotKey{};

  // --- Social, NPC, shop, trade, episode, combat ---
  std::vector<int32_t> FriendList;
  TScriptValueList Variables;
  std::map<std::string, std::string> EpisodeFlags;
  // An empty text for a missing name.
  std::string GetEpisodeFlag(const std::string& name) const;
  // Links into the NPCs; weak, so rebuilding a field's NPCs leaves none dangling.
  std::weak_ptr<TNpc> TalkNpc;
  std::weak_ptr<const TNpcBuy> EnterShop;
  std::weak_ptr<const TNpcSkill> EnterSkill;
  // The dialog last shown by TalkNpc: the only one whose answers are taken.
  std::weak_ptr<const TNpcDialog> ShownDialog;
  // The vending machine the character stands at: its object ID in Field. Cleared
  // on leaving the machine, on any change of field or place and on logout; a reload of the
  // field's objects drops it too, since the ID is looked up again at each use.
  std::optional<int32_t> EnterVMachineID;
  // The trade the character is asked for or takes part in, shared with the partner.
  std::shared_ptr<TTrade> Trade;
  uint32_t LastAttackTime = 0;
  int32_t ComboCount = 0;
  bool EpisodeStart = false;
  int32_t EpisodePoint = 0;
  int32_t EpisodeRank = 0;
  int32_t BootyBoxID = 0;
  TEpisodeObject* KeepObject = nullptr;
  // The episode the character is arriving at or playing; kept by the instance itself, which
  // clears it when the character leaves or the instance ends.
  TEpisodeInstance* EpisodeInstance = nullptr;

  // --- Money ---
  // Adds `amount` (a negative amount counts as 0), stopping at kMaxTaff, and returns how much Taff
  // changed. Money held outside 0..kMaxTaff (an edited document) is brought back into it first.
  int64_t AddTaff(int64_t amount);
  // Takes `amount` when 0 <= amount <= Taff; otherwise false, and nothing changes.
  bool TakeTaff(int64_t amount);

  // --- Construction and reset ---
  // Clears everything that lives only while the player is online, leaving any place.
  void ClearTemp();
  // Ends the character's trade for both sides, quietly.
  void ClearTradeInfo();
  // Ends a running trade for both sides, telling the partner that the other side cancelled.
  void CancelTrade();
  // Leaving a place ends what is only valid there: a trade and the vending machine link.
  void LeaveItemDealings();
  // Throws the player out: each of the character's connections lets go of it at once, as its
  // end would (out of the world and the community service, the login freed), and closes. A
  // login right after it succeeds.
  void Disconnect();

  // --- Sending ---
  void SendPacket(const IKelPacket& packet) const;
  void SendPacketComm(const IKelPacket& packet) const;
  // To the place the character is in: the 5 x 5 blocks in a field or episode, the lobby, the
  // wait room; nobody otherwise.
  void SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const;

  // --- Creation and deletion ---
  // 1 when valid, else 1002 (empty or a reserved word), 1003 (too long) or 1004 (taken).
  int IsValidCharName(const std::string& name) const;
  // kRcSuccess made, else kRcBadCharaName, kRcBadTelNumber (the phone ending) or kRcBadBloodType
  // (which also answers a school or sex the game does not have). `id`: the ID a shared store
  // gave the character; 0 takes the next ID of this run.
  int MakeChara(const TMakeCharaRec& rec, int32_t id = 0);
  // The character part of an account read from storage; the caller fills in the rest. `id`: the
  // ID a shared store keeps for the character; 0 takes the next ID of this run.
  void LoadChara(const TMakeCharaRec& rec, int32_t id = 0);
  void RemoveChara();
  // A friend's character was deleted: while logged in to the community service, this character
  // takes it off its friend list and is told. Throws when the notice cannot be sent.
  void FriendDeleted(int32_t friendID);

  // --- Moves ---
  void StartMoveToField(int32_t fieldID, uint16_t x, uint16_t y, TMoveMethod method);

  // --- Status and progress ---
  void CalcStatus(bool isLevelUp);
  void LevelUp();
  void CheckDexLevelUp();

  // --- Combat (chara_combat.cpp) ---
  // A plain or weapon attack; atkRatio is the attack row's ratio (1 without one). Sends the
  // answer to the area and applies the damage. A character that cannot fight (fallen, or in no
  // field) changes nothing and alone gets the answer, every target missed.
  void AttackTo(int32_t attackID, int32_t atkRatio, const TAttackTargetRec& mainTarget,
                std::vector<TAttackTargetRec>& targets);
  // A skill: skillInTable tells whether the ID is a row of the skill table; such a skill must be
  // learned, and an ID outside the table is a charge attack that needs a charge point. False when
  // the request was refused: nothing changed, and the character alone gets the answer with every
  // target missed, so that its client ends the action.
  bool SkillTo(int32_t skillID, int32_t seqNum, bool skillInTable, int32_t atkRatio,
               const TAttackTargetRec& mainTarget, std::vector<TAttackTargetRec>& targets);
  // Applies the entries' damage; every entry is looked up again, so a monster killed by an
  // earlier entry is never touched.
  void DamageTo(std::vector<TAttackTargetRec>& targets);
  // Damage from a monster (attacker null) or a character.
  void Damage(int32_t value, TChara* attacker);
  // Back on one's feet with half the maximum HP (at least 1), regenerating.
  void Revive();

  // --- Items ---
  bool DoEquipByIndex(int index, bool isStar);
  bool DoEquip(int64_t itemID, bool isStar);
  void DoStripByIndex(int index, bool isStar);
  void DoStrip(int64_t itemID, bool isStar);
  void EquipBeItem(int64_t itemID);
  void StripBeItem(int64_t itemID);
  TStarBeItem* EquipStarItem(int64_t itemID);
  TStarBeItem* StripStarItem(int64_t itemID);
  void UseCoItem(int32_t itemType);
  // By the category in the top byte: 2 equipment by ID, 3 consumable and 5 enhancement item by
  // type; null otherwise or when missing.
  TKelItem* GetKelItemByType(int32_t itemType, int64_t beItemID) const;
  bool TryGetBeItemByItemTypeWithoutEquip(int32_t itemType, TBeItem*& beItem) const;
  bool ContainsBeItemByItemTypeWithoutEquip(int32_t itemType) const;
  void DeletePastStarItems();

 private:
  // Closes the connections only; their ends let go of the character later, on their threads.
  void CloseConnections();
  void ResetCharacter(const TMakeCharaRec& rec, int32_t id);
  void PlaceAtStart();
  // False when the place took the character over and the change stops here.
  bool LeaveFieldState(TFieldState next);
  void EnterFieldState();
  void SendStatusToSelf();
  void SendEquipNotices(bool stripped, TEquippableItem& item);

  TCharaDB* FOwner;
  bool FCharaLogin = false;
  bool FCommLogin = false;
  ICharaConnection* FContext = nullptr;
  ICharaConnection* FCommContext = nullptr;
  std::string FAccountID;
  std::string FPassword;
  bool FHasChara = false;
  TAuthType FAuthType = TAuthType::atNone;
  bool FModified = false;
  uint64_t FModifiedSerial = 0;
  bool FFreshly = false;

  TFieldState FFieldState = TFieldState::fsNone;
  TMapPoint FPoint;
  TNextPoint FNextPoint;
  TPoint FDir{0, 1};
  TLobby* FLobby = nullptr;
  int32_t FLobbyPage = 0;
  TWaitRoom* FRoom = nullptr;
  bool FRoomReady = false;

  std::string FNick;
  int32_t FTitleID = 0;
  int32_t FTagType = 1;
  TGuild* FGuild = nullptr;

  int32_t FLevel = 0;
  int32_t FPow = 0, FSpeed = 0, FSkill = 0, FLuck = 0;
  int32_t FMaxHP = 0, FAtk = 0, FDef = 0, FHit = 0, FEvasion = 0, FCritical = 0;
  int32_t FAtkSpeed = 0, FMovSpeed = 0, FCoolTime = 0;
  float FAtkSpeedF = 1, FMoveSpeedF = 1;
  int32_t FMaxExp = 0;
  int32_t FState = 0;

  double FInnerCurrentHP = 0;
  bool FIsBasicRegain = false;
  bool FIsPotionRegain = false;
  double FPotionRegainSpeed = 0;
  double FCurrentPotionRegain = 0;
  double FMaxPotionRegain = 0;
};
