#include "world/game_world.h"

#include "data/load_database.h"
#include "host/morvane.h"
#include "host/program_dir.h"

TGameWorld::TGameWorld() {
  TWorldEnv env;
  env.Fields = &FFields;
  env.StatusOf = [this](int level) { return FData.StatusTable.Level(level); };
  env.NextCharaID = [] { return int32_t(Morvane().NextCharaID()); };
  env.IssueTelNumber = [](uint16_t ending) { return int32_t(Morvane().IssueTelNumber(ending)); };
  env.DefaultShout = [] { return Morvane().Settings().DefaultShout; };
  FCharas = std::make_unique<TCharaDB>(std::move(env));
}

TGameWorld::~TGameWorld() = default;

void TGameWorld::LoadDatabase() {
  TDatabaseHooks hooks;
  hooks.CreateField = [this](const TFieldData& row, const TMapData& map) {
    FFields.Add(std::make_unique<TField>(row, map));
    return true;
  };
  ::LoadDatabase(FData, ProgramDir(), hooks);
}

void TGameWorld::LoadAccounts() {
  FAccountDB = std::make_unique<TAccountDB>(ProgramDir() / "save" / "Account.db");
  TSkillLookup skills = [this](int32_t itemType) { return FData.SkillLevels.Find(itemType); };
  FAccountDB->LoadAllAccounts(*FCharas, skills, ProgramDir() / "save" / "Account.xml");
  for (const auto& chara : *FCharas) chara->Damaged = FAccountDB->IsKeptAsStored(chara->AccountID());
}

void TGameWorld::SaveAllAccounts() {
  if (FAccountDB) FAccountDB->SaveAllAccounts(*FCharas);
}

void TGameWorld::Release() {
  if (FAccountDB) FAccountDB->Close();
}
