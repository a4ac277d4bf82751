// TGameWorld: the running game world: the data tables, the world fields, the account list with
// its store, the club list, the world clock and the world's counters. Owned by the main object
// from start-up to shutdown; services and commands receive it when they are made.
// Every method except LoadDatabase and LoadAccounts (start-up, one thread) and SaveAllAccounts
// expects the global lock held and asserts it. SaveAllAccounts is called without the lock and
// takes it itself, briefly (see TAccountPersistence).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/global_lock.h"
#include "base/random.h"
#include "data/game_data.h"
#include "data/items/item_serials.h"
#include "places/episode/episode_env.h"
#include "places/episode/episode_rules.h"
#include "places/episode/episode_texts.h"
#include "places/lobby/global_room_list.h"
#include "store/account_store.h"
#include "world/accounts/guild_list.h"
#include "world/field/field_list.h"
#include "world/npc/npc.h"
#include "world/npc/npc_env.h"
#include "world/world_clock.h"

class IWorldBroadcast;
class TAccountLeases;
class TAccountPersistence;
class TCharaDB;
class TLobbyPlaces;
class TPgPublisher;
class TSettings;

class TGameWorld {
 public:
  // A phone number ending in the given four digits, never given before; throws for an ending
  // above 9999 or when the number cannot be kept.
  using TTelNumberSource = std::function<int32_t(uint16_t ending)>;

  static constexpr uint32_t kWorldClockStep = 900000;  // ms: a quarter of the day every 15 minutes

  // Every timer of the world (episodes, the pace of characters, the world clock) reads `clock`,
  // which outlives the world. Every draw (fights, drops, monsters, vending, scripts) comes from
  // one random source started from `randomSeed`, so a run can be repeated.
  TGameWorld(TGlobalLock& lock, const TSettings& settings, TTelNumberSource telNumbers, const IClock& clock,
             uint32_t randomSeed = TRandom::ClockSeed());
  ~TGameWorld();
  TGameWorld(const TGameWorld&) = delete;
  TGameWorld& operator=(const TGameWorld&) = delete;

  // Runs the loading sequence on the program folder, making a world field for every usable
  // field row; its failures propagate and end start-up.
  void LoadDatabase(const std::filesystem::path& root);
  // Which accounts LoadAccounts reads: those a world starts with (every account of the embedded
  // store, none of a shared one, whose accounts come as they are claimed), or every stored
  // account of either store, for a tool that inspects it (on a shared store it holds none, so it
  // writes none).
  enum class TAccountLoad { WorldStart, EveryStored };
  // Opens the store the setting AccountStore names (save/Account.db of the program folder when
  // empty) and loads its accounts, importing save/Account.xml on a first start of that file.
  void LoadAccounts(const std::filesystem::path& root, TAccountLoad load = TAccountLoad::WorldStart);
  // On a shared store (nothing loaded at start): from now on accounts are claimed for `holder`
  // as they log in, written only while held, and let go when they leave. After LoadAccounts.
  // Throws TAccountDBError.
  void HoldAccounts(const TLeaseHolder& holder);
  // Reads every world field's score files and the script library again (data tables and maps
  // stay): watching clients see the old objects, NPCs and warp gates go and the new ones come;
  // characters talking to an NPC, in its shop or at a vending machine keep their link to the
  // successor of the same ID (or SubID) or lose it; a gate's lobby in use passes to the new gate
  // of the same SubID, or the old gate stays; a running generator is kept as it is. Characters
  // in lobbies, rooms and episodes are not touched. Returns the number of files that failed.
  int ReloadScores();
  // Where the world's broadcasts go; set once the services exist (none before).
  void SetBroadcast(IWorldBroadcast* broadcast) { FBroadcast = broadcast; }
  // Who an announcement reaches: every school and attraction connection, or the school's alone.
  enum class TAnnouncementReach { World, School };
  // The announcement to this world's connections and, on a shared store, to those of every other
  // live world (sent on without waiting for the store).
  void Announce(const std::string& text, TAnnouncementReach reach = TAnnouncementReach::World);

  // The fields, by index; the count may be read again at every frame.
  int FieldCount() const;
  std::string FieldCode(int index) const;
  void UpdateField(int index, bool warmUp);
  // One step of every running episode instance.
  void UpdateEpisodes();

  // The world clock, 0..3. Setting a value above 3 sets 0; a change restarts the quarter of an
  // hour and sends the world-time notice to every school connection.
  uint8_t WorldTime() const;
  void SetWorldTime(uint8_t value);
  // Starts the clock at phase 0, now, without announcing it.
  void ResetClock();
  // Moves the clock on to the next phase once a quarter of an hour has passed since the last
  // change (one step of the frame loop).
  void AdvanceClock();

  // Writes every changed account; returns without writing when there are none. Throws when the
  // pass fails (nothing of it is kept and the accounts stay marked). Without the global lock.
  void SaveAllAccounts();
  // Closes the store at shutdown, after the last save. Without the global lock.
  void Release();

  const TGameData& Data() const { return FData; }
  TFieldList& Fields() { return FFields; }
  TCharaDB& Charas() { return *FCharas; }
  TGuildList& Guilds() { return FGuilds; }
  TAccountPersistence& Accounts() { return *FAccounts; }
  // The holds on accounts of a shared store; null with a store of this world alone.
  TAccountLeases* Leases() { return FLeases.get(); }
  IWorldBroadcast* Broadcast() const { return FBroadcast; }
  TGlobalLock& Lock() const { return FLock; }
  const TSettings& Settings() const { return FSettings; }

  // What NPC actions and scripts reach; the script library; the special-phone NPCs.
  const TNpcEnv& NpcEnv() const { return FNpcEnv; }
  const TNpcScoreLibrary& ScoreLibrary() const { return FLibrary; }
  const TNpcList& SpecialPhoneNpcs() const { return FPhoneNpcs; }
  // Characters playing (logged in to a world service).
  int OnlineCount() const;

  // What episode instances reach (the services plug in the way back to the school service).
  TEpisodeEnv& EpisodeEnv() { return FEpisodeEnv; }
  TEpisodeTexts& EpisodeTexts() { return FEpisodeTexts; }

  // The counters that number new equipment.
  IItemSerials& ItemSerials() { return FItemSerials; }
  // Every wait room of the server (the lobbies own them).
  TGlobalRoomList& Rooms() { return FRooms; }
  // True when an episode can be run here: its row exists and its behaviour is registered.
  bool IsEpisodeRunnable(int32_t episodeID) const;

 private:
  void SendAnnouncement(const std::string& text, TAnnouncementReach reach);
  // Gives every episode gate of the field that has none its lobby.
  void OpenGateLobbies(TField& field);
  TGlobalLock& FLock;
  const TSettings& FSettings;
  const IClock& FClock;
  TRandom FRandom;
  std::filesystem::path FRoot;  // the program folder LoadDatabase read
  IWorldBroadcast* FBroadcast = nullptr;
  TGameData FData;
  // Before the fields: the rooms of their gates' lobbies leave it as they go.
  TGlobalRoomList FRooms;
  std::unique_ptr<TLobbyPlaces> FPlaces;
  TEpisodeRules FEpisodeRules;
  TFieldList FFields;
  std::unique_ptr<TCharaDB> FCharas;
  TGuildList FGuilds;
  std::unique_ptr<IAccountStore> FAccountDB;
  std::unique_ptr<TAccountPersistence> FAccounts;
  std::unique_ptr<TAccountLeases> FLeases;  // goes before the accounts it lets go
  std::unique_ptr<TPgPublisher> FPublisher;  // a shared store's notices to the other worlds
  TWorldClock FWorldClock;
  TNpcScoreLibrary FLibrary;
  TNpcList FPhoneNpcs;
  TNpcEnv FNpcEnv;
  TEpisodeTexts FEpisodeTexts;
  TEpisodeEnv FEpisodeEnv;
  TItemSerials FItemSerials;
  int32_t FNextCharaID = 256;
};
