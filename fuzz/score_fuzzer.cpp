// The field score files and the NPC script language, on the sample world in one process, with a
// player entered in town. The first byte picks what the rest (an XML document) becomes:
//   even: a field's score folder holding only this file, read by the loader into the town (bit 1
//         clear) or the back-hill hunt field (bit 1 set, so the generator is read too); then a few
//         forced frames of that field (the generator spawns) and every NPC it read talked to by
//         the player. The field gets its own score back afterwards.
//   odd:  a script library ("function" children of the root, namespace "fuzz") and NPCs ("npc"
//         children): every action of every NPC run for the player, following jumps, and every
//         function called both for the player and for a character outside any field (as at
//         creation), under a small instruction cap so the interpreter runs, not only the parser.
// Nothing may crash, leak or misbehave; errors are refusals (logged lines, red chat lines).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "base/log.h"
#include "data/game_data.h"
#include "fuzz_root.h"
#include "places/game_world.h"
#include "places/score/score_loader.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/monster/field_generator.h"
#include "world/npc/npc.h"
#include "world/npc/npc_env.h"
#include "world/npc/npc_script.h"
#include "world/npc/npc_talk.h"

namespace {

// Far below the server's cap, so that a looping input costs little; enough for real scripts.
constexpr int64_t kFuzzMaxInstructions = 2000;
constexpr int kFieldFrames = 3;

struct THarness {
  TInProcessWorld World;
  client::TInProcessPlayer Player{World};
  TChara* Chara = nullptr;
  TChara* Outside = nullptr;  // a character in no field, for the static runs
  TField* Town = nullptr;
  TField* Hill = nullptr;
  std::filesystem::path Folder;
  TNpcEnv Env;

  THarness() {
    Player.Join("scorefz");
    Player.EnterAndLoad();
    std::lock_guard lock(World.Lock());
    TGameWorld& world = World.World();
    Chara = world.Charas().TryGetByCharaID(Player.CharaID());
    Outside = &world.Charas().Add("scorefz_outside", "");
    for (const auto& field : world.Fields()) {
      if (field->Code() == "SF_KIRIYAMA") Town = field.get();
      if (field->Code() == "HF_URAYAMA") Hill = field.get();
    }
    if (!Chara || !Town || !Hill) std::abort();
    Folder = World.Root() / "fuzz_score";
    std::filesystem::create_directories(Folder);
    Env = world.NpcEnv();
    Env.MaxInstructions = kFuzzMaxInstructions;
    Env.Clock = [] { return uint32_t(1000); };  // the time guard never decides: runs are repeatable
  }

  // What a run may have given the characters goes, so inputs stay independent and memory flat.
  void ResetCharacters() {
    for (TChara* chara : {Chara, Outside}) {
      chara->Variables.Clear();
      // Worn items stay in the list they came from: take them off before the list goes.
      chara->Equips.Clear();
      chara->Weapon = nullptr;
      chara->BeItemList.Clear();
      chara->CoItemList.Clear();
      chara->EnItemList.Clear();
      chara->Taff = 0;
    }
    Outside->Field = nullptr;
    Player.School->DropReceived();
  }

  void Talk(const std::shared_ptr<TNpc>& npc) {
    for (const auto& action : npc->Actions) RunNpcAction(*Chara, npc, action->Name, Env.Now(), Env);
  }

  void Score(TField& field, const std::string& text) {
    WriteWhole(Folder / "fuzz.xml", text);
    field.ClearMonsters();
    field.Generator.reset();
    LoadScore(field, Folder, World.World().Data());
    for (int i = 0; i < kFieldFrames; ++i) field.UpdateAll(true);
    for (const auto& npc : field.NpcList) Talk(npc);
    field.ClearMonsters();
    field.Generator.reset();
    LoadScore(field, World.Root() / "score" / field.Code(), World.World().Data());
  }

  void Scripts(const std::string& text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return;
    pugi::xml_node root = document.document_element();
    TNpcScoreLibrary library;
    try {
      library.LoadFromNode("fuzz", root);
    } catch (const std::exception&) {
      // The functions read before the failing one stay, as at start-up.
    }
    TNpcEnv env = Env;
    env.Library = &library;
    std::swap(env, Env);
    for (pugi::xml_node node : root.children("npc")) {
      try {
        Talk(ReadNpc(node, World.World().Data()));
      } catch (const std::exception&) {
      }
    }
    for (pugi::xml_node node : root.children("function")) {
      std::string key = "fuzz." + std::string(node.attribute("name").value());
      library.CallFunction(key, *Chara, false, Env);
      library.CallFunction(key, *Outside, true, Env);
    }
    std::swap(env, Env);
  }
};

THarness& Harness() {
  static THarness* harness = [] {
    SuppressLog();
    FuzzInMemory();
    return new THarness();
  }();
  return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  THarness& harness = Harness();
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::lock_guard lock(harness.World.Lock());
    if (data[0] % 2 == 0) harness.Score(data[0] & 2 ? *harness.Hill : *harness.Town, text);
    else harness.Scripts(text);
    harness.ResetCharacters();
  }
  return 0;
}
