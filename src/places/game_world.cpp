/*
 * Builds and runs the game world. The constructor wires the room list, character database, NPC
 * environment and episode environment with lambdas that call back into this object, so those parts
 * reach the data, fields, clock and random source through it. LoadDatabase then creates the fields
 * through hooks, and LoadAccounts opens the account store. On a shared store, HoldAccounts adds
 * leases, a listener and a publisher for notices between worlds. The frame methods assert the
 * global lock, and Release stops the leases and closes the store at shutdown.
 */
#include "places/game_world.h"

#include <charconv>

#include "base/settings.h"
#include "data/load_database.h"
#include "data/xml_file.h"
#include "places/episode/episode_instance.h"
#include "places/episode/episode_registry.h"
#include "places/episode/episode_rules.h"
#include "places/lobby/episode_gate.h"
#include "places/lobby/lobby.h"
#include "places/lobby/lobby_places.h"
#include "places/lobby/wait_room.h"
#include "places/score/score_loader.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/time_messages.h"
#include "store/account_store_factory.h"
#include "store/pg_chara_directory.h"
#include "store/pg_leases.h"
#include "store/pg_publisher.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/account_persistence.h"
#include "world/accounts/chara_db.h"
#include "world/field/field_object.h"
#include "world/monster/generator.h"
#include "world/monster/generator_reader.h"
#include "world/world_broadcast.h"

// Every lambda captures this, so none may be called after the world is gone. FPlaces must exist
// before the env takes FPlaces.get(). New character IDs count up by one from FNextCharaID,
// starting at 256.
TGameWorld::TGameWorld(TGlobalLock& lock, const TSettings& settings, TTelNumberSource telNumbers,
                       const IClock& clock, uint32_t randomSeed)
    : FLock(lock), FSettings(settings), FClock(clock), FRandom(randomSeed) {
  FRooms.HasField = [this](int32_t fieldID) { return FData.Fields.Find(fieldID) != nullptr; };
  // Clears the room of every character still in the freed room, so none keeps a pointer to it.
  FRooms.OnFree = [this](TWaitRoom& room) {
    for (const auto& chara : *FCharas)
      if (chara->Room() == &room) chara->SetRoom(nullptr);
  };
  FPlaces = std::make_unique<TLobbyPlaces>(FRooms);
  TWorldEnv env;
  env.Places = FPlaces.get();
  env.Episodes = &FEpisodeRules;
  env.Fields = &FFields;
  env.Items = &FData.Items;
  env.ItemSerials = &FItemSerials;
  env.Random = &FRandom;
  env.StatusOf = [this](int level) { return FData.StatusTable.Level(level); };
  env.NextCharaID = [this] { return FNextCharaID++; };
  env.IssueTelNumber = std::move(telNumbers);
  env.DefaultShout = [this] { return FSettings.DefaultShout; };
  env.Now = [this] { return FClock.Now(); };
  env.OnMakeChara = [this](TChara& chara) { return FLibrary.CallFunction("system.onmakechar", chara, true, FNpcEnv); };
  FCharas = std::make_unique<TCharaDB>(std::move(env));
  FNpcEnv.Data = &FData;
  FNpcEnv.Fields = &FFields;
  FNpcEnv.Library = &FLibrary;
  FNpcEnv.Random = &FRandom;
  FNpcEnv.PlayerCount = [this] { return OnlineCount(); };
  FNpcEnv.WorldTime = [this] { return WorldTime(); };
  FNpcEnv.SetWorldTime = [this](uint8_t value) { SetWorldTime(value); };
  // NPC sends to all reach only school connections and are dropped until SetBroadcast.
  FNpcEnv.SendToAll = [this](const IKelPacket& packet) {
    if (FBroadcast) FBroadcast->ToSchool(packet);
  };
  RegisterEpisodeClasses();
  FEpisodeEnv.Data = &FData;
  FEpisodeEnv.Random = &FRandom;
  FEpisodeEnv.Now = [this] { return FClock.Now(); };
  FEpisodeEnv.Line = [this](int32_t episodeID, const std::string& key) { return FEpisodeTexts.Get(episodeID, key); };
  // Copies the room's settings into the info given to the episode class; Kind keeps its default
  // when the room has no episode row.
  FRooms.MakeInstance = [this](TWaitRoom& room, int32_t episodeID) -> std::unique_ptr<TEpisodeInstance> {
    TEpisodeRoomInfo info;
    info.EpisodeID = episodeID;
    if (const TEpisodeData* row = room.EpisodeData()) info.Kind = row->Kind;
    info.CanPK = room.CanPK();
    info.TeamCount = room.CurrentTeamCount();
    info.Title = room.Title();
    return CreateEpisodeInstance(room, episodeID, FEpisodeEnv, info);
  };
}

// Walks a snapshot, since freeing a room changes the room list.
TGameWorld::~TGameWorld() {
  // The rooms and their episode instances go while the characters they refer to still exist.
  for (TWaitRoom* room : FRooms.Snapshot()) room->Owner().Free(*room);
}

// Both are needed: a data row without a registered class, or a class without a row, is not
// runnable.
bool TGameWorld::IsEpisodeRunnable(int32_t episodeID) const {
  return FData.Episodes.Find(episodeID) != nullptr && IsEpisodeRegistered(episodeID);
}

// Only gates without a lobby get one, so a second call on the same field keeps the existing
// lobbies.
void TGameWorld::OpenGateLobbies(TField& field) {
  for (const auto& object : field.FieldObjectList)
    if (auto* gate = dynamic_cast<TEpisodeGate*>(object.get()); gate && !gate->Lobby)
      gate->Lobby = MakeGateLobby(*gate, FRooms, [this](int32_t id) { return IsEpisodeRunnable(id); });
}

// MaxRooms is set before any field, and with it any gate lobby, is made.
void TGameWorld::LoadDatabase(const std::filesystem::path& root) {
  FRooms.MaxRooms = FSettings.MaxWaitRooms;
  FRoot = root;
  TDatabaseHooks hooks;
  // Order per field: clock and random, then the generator, then the score files, then gate
  // lobbies, then the list. Every row reaching this hook returns true.
  hooks.CreateField = [this, root](const TFieldData& row, const TMapData& map) {
    auto field = std::make_unique<TField>(row, map);
    field->Now = [this] { return FClock.Now(); };
    field->Random = &FRandom;
    // The generator exists before the score files, whose generator element fills it.
    if (field->IsHuntField()) field->Generator = std::make_unique<TGenerator>(*field, &FSettings);
    LoadScore(*field, root / "score" / row.Code, FData);
    OpenGateLobbies(*field);
    FFields.Add(std::move(field));
    return true;
  };
  hooks.LoadScriptLibrary = [this](const std::filesystem::path& folder) { FLibrary.LoadFromFolder(folder); };
  // Cleared first, so reading the list again does not add duplicates.
  hooks.ReadSpecialPhoneNpcs = [this](const pugi::xml_node& root) {
    FPhoneNpcs.Clear();
    ReadNpcList(root, FData, FPhoneNpcs);
  };
  ::LoadDatabase(FData, root, hooks);
  FEpisodeTexts.Load(root / "db" / "EpisodeText.txt");
}


// At world start on a shared store, only claims are opened and nothing is loaded. In every other
// case all accounts load; for an inspecting load on a shared store, writes are fenced first. Each
// loaded character is then marked Damaged when its account is kept as stored.
void TGameWorld::LoadAccounts(const std::filesystem::path& root, TAccountLoad load) {
  FAccountDB = MakeAccountStore(FSettings.AccountStore, root);
  FAccounts = std::make_unique<TAccountPersistence>(*FAccountDB, *FCharas, FLock);
  TSkillLookup skills = [this](int32_t itemType) { return FData.SkillLevels.Find(itemType); };
  if (FAccountDB->IsShared() && load == TAccountLoad::WorldStart) return FAccounts->OpenForClaims(skills);
  // No world has the ID 0: an inspecting tool's load writes nothing over the worlds' accounts.
  if (FAccountDB->IsShared()) FAccountDB->FenceWrites({.WorldID = 0});
  FAccounts->LoadAllAccounts(skills, root / "save" / "Account.xml");
  for (const auto& chara : *FCharas) chara->Damaged = FAccounts->IsKeptAsStored(chara->AccountID());
}

namespace {
// The other worlds' announcements, a channel per reach.
const char* AnnouncementChannel(TGameWorld::TAnnouncementReach reach) {
  // Any reach other than School maps to the world channel.
  return reach == TGameWorld::TAnnouncementReach::School ? "announce_school" : "announce_world";
}

// A deleted character's friends in other worlds: "<deleted ID>:<friend ID>,<friend ID>...".
constexpr const char* kFriendDeletedChannel = "friend_deleted";

// Example: deleted 7 with friends {3, 12} gives "7:3,12"; with no friends, "7:".
std::string FriendDeletedNotice(int32_t deletedID, const std::vector<int32_t>& friends) {
  std::string body = std::to_string(deletedID) + ':';
  for (size_t i = 0; i < friends.size(); ++i) body += (i ? "," : "") + std::to_string(friends[i]);
  return body;
}

// The IDs of a notice in the order written; empty when it is not one.
std::vector<int32_t> FriendDeletedIDs(std::string_view body) {
  std::vector<int32_t> ids;
  const char* at = body.data();
  const char* end = body.data() + body.size();
  // The first number must end at ':' and later ones at ','. A non-number, an overflow or any other
  // character empties the whole result. Traced: "7:3,12" gives {7, 3, 12}; "7", "7:" and "7:3,"
  // give {7} and {7, 3}; an empty body gives {}.
  for (char separator = ':'; at < end; separator = ',') {
    int32_t id = 0;
    auto [next, error] = std::from_chars(at, end, id);
    if (error != std::errc() || (next != end && *next != separator)) return {};
    ids.push_back(id);
    at = next == end ? end : next + 1;
  }
  return ids;
}
}  // namespace

// Writes are fenced before anything listens or publishes; the listener then passes to the leases,
// which Start brings up last.
void TGameWorld::HoldAccounts(const TLeaseHolder& holder) {
  FAccountDB->FenceWrites(holder);
  auto notices = std::make_unique<TPgListener>(FSettings.AccountStore, holder.WorldID);
  for (TAnnouncementReach reach : {TAnnouncementReach::World, TAnnouncementReach::School})
    notices->On(AnnouncementChannel(reach), [this, reach](std::string_view text) {
      std::lock_guard lock(FLock);
      SendAnnouncement(std::string(text), reach);
    });
  // The body is parsed before locking. ids[0] is the deleted character and the rest are friends,
  // so a malformed notice (empty list) tells nobody. Friends not online in this world are skipped.
  notices->On(kFriendDeletedChannel, [this](std::string_view body) {
    std::vector<int32_t> ids = FriendDeletedIDs(body);
    std::lock_guard lock(FLock);
    for (size_t i = 1; i < ids.size(); ++i) {
      TChara* chara = FCharas->TryGetByCharaID(ids[i]);
      try {
        if (chara) chara->FriendDeleted(ids[0]);
      } catch (const std::exception&) {
        // One friend's failure does not keep the others from being told.
      }
    }
  });
  FPublisher = std::make_unique<TPgPublisher>(FSettings.AccountStore, holder.WorldID);
  // Installed on the character database that already exists, so deletions from now on reach other
  // worlds.
  FCharas->Env().TellFriendsElsewhere = [this](int32_t deletedID, const std::vector<int32_t>& friends) {
    FPublisher->ToOtherWorlds(kFriendDeletedChannel, FriendDeletedNotice(deletedID, friends));
  };
  FLeases = std::make_unique<TAccountLeases>(std::make_unique<TPgLeases>(FSettings.AccountStore, holder),
                                             std::make_unique<TPgCharaDirectory>(FSettings.AccountStore, holder),
                                             std::move(notices), *FAccounts, *FCharas, FLock, !FSettings.NoSave);
  FLeases->Start();
}

// Other worlds receive the text through their listener, which calls SendAnnouncement rather than
// Announce, so it is not published again.
void TGameWorld::Announce(const std::string& text, TAnnouncementReach reach) {
  FLock.AssertHeld();
  SendAnnouncement(text, reach);
  if (FPublisher) FPublisher->ToOtherWorlds(AnnouncementChannel(reach), text);
}

// Nothing is sent before SetBroadcast; School reach goes to school connections only.
void TGameWorld::SendAnnouncement(const std::string& text, TAnnouncementReach reach) {
  if (!FBroadcast) return;
  IKelPacket packet = MakePacket<TMsgGameAnnounceNtf>(text);
  if (reach == TAnnouncementReach::School) return FBroadcast->ToSchool(packet);
  FBroadcast->ToWorld(packet, nullptr);
}

int TGameWorld::FieldCount() const {
  FLock.AssertHeld();
  return int(FFields.Count());
}

std::string TGameWorld::FieldCode(int index) const {
  FLock.AssertHeld();
  return FFields[size_t(index)].Code();
}

// The index must lie in 0..FieldCount()-1; it is not checked here.
void TGameWorld::UpdateField(int index, bool warmUp) {
  FLock.AssertHeld();
  FFields[size_t(index)].UpdateAll(warmUp);
}

void TGameWorld::UpdateEpisodes() {
  FLock.AssertHeld();
  FRooms.UpdateInstances();
}

uint8_t TGameWorld::WorldTime() const {
  FLock.AssertHeld();
  return FWorldClock.Phase();
}

// The notice goes out only when Set reports a change, so setting the current phase again sends
// nothing.
void TGameWorld::SetWorldTime(uint8_t value) {
  FLock.AssertHeld();
  if (!FWorldClock.Set(value, FClock.Now())) return;
  if (FBroadcast) FBroadcast->ToSchool(MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, FWorldClock.Phase()));
}

void TGameWorld::ResetClock() {
  FLock.AssertHeld();
  FWorldClock.Reset(FClock.Now());
}

void TGameWorld::AdvanceClock() {
  FLock.AssertHeld();
  // The difference is taken as uint32_t. Example: basis 0 and now 900000 move phase 3 to 4, which
  // the setter turns into 0.
  if (uint32_t(FClock.Now() - FWorldClock.Basis()) >= kWorldClockStep) SetWorldTime(uint8_t(FWorldClock.Phase() + 1));
}

// Does nothing before LoadAccounts.
void TGameWorld::SaveAllAccounts() {
  if (FAccounts) FAccounts->SaveAllAccounts();
}

// The leases stop first, then the publisher goes and the store closes. Each step is guarded, so
// Release also works without HoldAccounts or LoadAccounts.
void TGameWorld::Release() {
  if (FLeases) FLeases->Stop();
  FPublisher.reset();
  if (FAccountDB) FAccountDB->Close();
}

int TGameWorld::OnlineCount() const {
  FLock.AssertHeld();
  return FCharas->PlayingCount();
}
