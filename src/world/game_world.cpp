/*
 * Builds and drives the world. The constructor wires the character database to the world through
 * callbacks; LoadDatabase makes the fields and gives hunt fields a generator; LoadAccounts opens
 * the store and loads the accounts. The per-frame and clock calls assert the global lock before
 * touching fields or the clock.
 */
#include "world/game_world.h"

#include "base/settings.h"
#include "base/tick.h"
#include "data/load_database.h"
#include "data/xml_file.h"
#include "world/generator.h"
#include "world/generator_reader.h"
#include "protocol/messages/time_messages.h"
#include "world/world_broadcast.h"

TGameWorld::TGameWorld(TGlobalLock& lock, const TSettings& settings, TTelNumberSource telNumbers)
    : FLock(lock), FSettings(settings) {
  TWorldEnv env;
  env.Fields = &FFields;
  // These callbacks capture this and read FData and FSettings only when called, so they see the
  // tables loaded later by LoadDatabase. NextCharaID hands out the current value and then counts
  // up.
  env.StatusOf = [this](int level) { return FData.StatusTable.Level(level); };
  env.NextCharaID = [this] { return FNextCharaID++; };
  env.IssueTelNumber = std::move(telNumbers);
  env.DefaultShout = [this] { return FSettings.DefaultShout; };
  FCharas = std::make_unique<TCharaDB>(std::move(env));
}

TGameWorld::~TGameWorld() = default;

void TGameWorld::LoadDatabase(const std::filesystem::path& root) {
  TDatabaseHooks hooks;
  hooks.CreateField = [this](const TFieldData& row, const TMapData& map) {
    // Every row the loader hands over becomes a field. Only hunt fields get a generator here,
    // which LoadGenerators then fills. Returning true accepts the row.
    TField& field = FFields.Add(std::make_unique<TField>(row, map));
    if (field.IsHuntField()) field.Generator = std::make_unique<TGenerator>(field, &FSettings);
    return true;
  };
  ::LoadDatabase(FData, root, hooks);
  LoadGenerators(root);
}

// Temporary: reads score/<code>/generator.xml of every hunt field until the reader of the score
// files (which calls ReadGenerator for each generator element) takes this over.
void TGameWorld::LoadGenerators(const std::filesystem::path& root) {
  // A hunt field whose generator.xml is missing or fails to load is skipped. Each generator child
  // of the document element is passed to ReadGenerator.
  for (size_t i = 0; i < FFields.Count(); ++i) {
    TField& field = FFields[i];
    if (!field.IsHuntField()) continue;
    pugi::xml_document document;
    if (!LoadXmlFile(root / "score" / field.Code() / "generator.xml", document)) continue;
    for (pugi::xml_node node : document.document_element().children("generator"))
      ReadGenerator(field, node, FData);
  }
}

void TGameWorld::LoadAccounts(const std::filesystem::path& root) {
  // The store is created first because the persistence object is built on it and on the character
  // database.
  FAccountDB = std::make_unique<TAccountDB>(root / "save" / "Account.db");
  FAccounts = std::make_unique<TAccountPersistence>(*FAccountDB, *FCharas, FLock);
  // The lookup reads the skill table at call time, so it depends on LoadDatabase having filled
  // FData.
  TSkillLookup skills = [this](int32_t itemType) { return FData.SkillLevels.Find(itemType); };
  FAccounts->LoadAllAccounts(skills, root / "save" / "Account.xml");
  for (const auto& chara : *FCharas) chara->Damaged = FAccounts->IsKeptAsStored(chara->AccountID());
}

int TGameWorld::FieldCount() const {
  FLock.AssertHeld();
  return int(FFields.Count());
}

std::string TGameWorld::FieldCode(int index) const {
  FLock.AssertHeld();
  return FFields[size_t(index)].Code();
}

void TGameWorld::UpdateField(int index, bool warmUp) {
  FLock.AssertHeld();
  FFields[size_t(index)].UpdateAll(warmUp);
}

void TGameWorld::UpdateEpisodes() { FLock.AssertHeld(); }

uint8_t TGameWorld::WorldTime() const {
  FLock.AssertHeld();
  return FWorldClock.Phase();
}

void TGameWorld::SetWorldTime(uint8_t value) {
  FLock.AssertHeld();
  // When Set returns false nothing is sent. Without a broadcaster, the time changes silently.
  if (!FWorldClock.Set(value, TickCount())) return;
  if (FBroadcast) FBroadcast->ToSchool(MakePacket<TMsgWorldTimeNtf>(TMsgWorldTimeNtf::kSeasonChange, FWorldClock.Phase()));
}

void TGameWorld::ResetClock(uint32_t now) {
  FLock.AssertHeld();
  FWorldClock.Reset(now);
}

uint32_t TGameWorld::ClockBasis() const {
  FLock.AssertHeld();
  return FWorldClock.Basis();
}

void TGameWorld::SaveAllAccounts() {
  // Does nothing until LoadAccounts has created the persistence object.
  if (FAccounts) FAccounts->SaveAllAccounts();
}

void TGameWorld::Release() {
  // A store that was never opened is left alone.
  if (FAccountDB) FAccountDB->Close();
}

uint32_t TGameWorld::NextRoomSerial() {
  FLock.AssertHeld();
  // The first call returns the starting serial, and each later call returns one more.
  return FNextRoomSerial++;
}
