// A small episode world for the instance tests: two open 40 x 40 episode fields (500 and 501)
// with their maps, one episode monster type (900), an env whose clock the test sets, and a test
// episode that records its hooks. Characters come from TWorldFixture, on recording connections.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "places/episode/episode_instance.h"
#include "places/episode/episode_rules.h"
#include "places/episode/trigger.h"
#include "support/temp_dir.h"
#include "world/field/episode_object.h"
#include "world/monster/monster.h"
#include "world/world_fixture.h"

class TTestEpisode : public TEpisodeInstance {
 public:
  using TEpisodeInstance::TEpisodeInstance;
  static constexpr int32_t kFieldA = 500, kFieldB = 501;

  void OnEpisodeInstanceCreated() override {
    A = AddField(kFieldA);
    B = AddField(kFieldB);
  }
  TEpisodeStartPos GetEpisodeStartPos(TChara&) override { return {kFieldA, 5, 5}; }
  void OnMonsterDied(TMonster&) override { ++Deaths; }
  void DoCalcEpisodeResult() override { ++ResultCalculations; }
  void OnPushObject(TChara&, TEpisodeObject& object) override { Pushed.push_back(object.ObjectID); }
  void OnTakeUpObject(TChara&, TEpisodeObject& object) override { TakenUp.push_back(object.ObjectID); }
  void OnDestroyObject(TChara&, TEpisodeObject& object) override { Destroyed.push_back(object.ObjectID); }
  void OnCharacterLeave(TChara& chara) override {
    Left.push_back(chara.ID);
    if (OnLeave) OnLeave(chara);
  }

  TField* A = nullptr;
  TField* B = nullptr;
  int Deaths = 0;
  int ResultCalculations = 0;
  std::vector<int32_t> Pushed, TakenUp, Destroyed, Left;
  std::function<void(TChara&)> OnLeave;  // what the test looks at when the hook runs
};

class TEpisodeFixture : public TWorldFixture {
 protected:
  static constexpr int32_t kMonster = 900;

  TEpisodeFixture() {
    TMapDBWriter writer;
    writer.Add("EP_A", *OpenMap(40, 40));
    writer.Add("EP_B", *OpenMap(40, 40));
    std::filesystem::path file = Dir.Path() / "map.db";
    std::ofstream(file, std::ios::binary) << writer.File();
    Data.Maps.LoadData(file);
    for (auto [id, code] : {std::pair{TTestEpisode::kFieldA, "EP_A"}, std::pair{TTestEpisode::kFieldB, "EP_B"}}) {
      auto row = std::make_unique<TFieldData>();
      row->ID = id;
      row->Code = code;
      Data.Fields.Add(std::move(row));
    }
    auto monster = std::make_unique<TEpisodeMonsterData>();
    monster->MonsterType = kMonster;
    monster->Level = 2;
    Data.EpisodeMonsters.Add(std::move(monster));
    Env.Data = &Data;
    Env.Random = &Random;
    Env.Now = [this] { return NowMs; };
    Env.SendToSchool = [this](TChara& chara) { SentToSchool.push_back(chara.ID); };
    DB->Env().Episodes = &Rules;
  }

  std::unique_ptr<TTestEpisode> MakeEpisode(TEpisodeRoomInfo info = {}) {
    auto episode = std::make_unique<TTestEpisode>(nullptr, Env, info);
    episode->Created();
    return episode;
  }

  // A character that has arrived in the episode and stands on the field at (x, y).
  TChara& Join(TEpisodeInstance& episode, const std::string& name, uint16_t x, uint16_t y,
               int32_t fieldID = TTestEpisode::kFieldA) {
    TChara& chara = AddChara(name);
    episode.AddArriving(chara);
    chara.SetFieldState(TFieldState::fsEpisode);
    episode.EnterCharacter(chara);
    chara.StartMoveToField(fieldID, x, y, TMoveMethod::mmNormal);
    return chara;
  }

  static void Run(TEpisodeInstance& episode, int updates) {
    for (int i = 0; i < updates; ++i) episode.Update();
  }

  static std::vector<TMonster*> Monsters(const TField& field) {
    std::vector<TMonster*> out;
    for (auto& [id, monster] : field.MonsterList()) out.push_back(monster.get());
    return out;
  }

  // Kills every monster of the field as an attack does (the death, then the removal).
  static void KillAll(TField& field, TChara& killer) {
    for (TMonster* monster : Monsters(field)) {
      monster->Damage(&killer, monster->CurrentHp());
      field.Remove(*monster);
    }
  }

  // Runs the updates and answers at which of them (counted from 1) a monster appeared.
  static std::vector<int> SpawnUpdates(TEpisodeInstance& episode, TField& field, int updates) {
    std::set<int32_t> seen;
    for (auto& [id, m] : field.MonsterList()) seen.insert(id);
    std::vector<int> at;
    for (int i = 1; i <= updates; ++i) {
      episode.Update();
      for (auto& [id, m] : field.MonsterList())
        if (seen.insert(id).second) at.push_back(i);
    }
    return at;
  }

  TTempDir Dir;
  TGameData Data;
  TEpisodeEnv Env;
  TEpisodeRules Rules;
  uint32_t NowMs = 0;
  std::vector<int32_t> SentToSchool;
};
