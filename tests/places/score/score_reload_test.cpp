// Reloading the score files on the sample world: a generator that never started is read afresh
// (not on top of what the failed reading left), a running one is kept, a character at a vending
// machine stays at the rebuilt machine, and the lobbies of episode gates survive.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

#include "base/text_file.h"
#include "places/game_world.h"
#include "places/lobby/episode_gate.h"
#include "places/lobby/lobby.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/field/field_object.h"
#include "world/monster/generator.h"

namespace {

constexpr int32_t kTownID = 90, kForestID = 91, kOldSchoolID = 92;

TGenerator& GeneratorOn(TGameWorld& world, int32_t fieldID) {
  return static_cast<TGenerator&>(*world.Fields().FindByID(fieldID)->Generator);
}

TEST(ScoreReload, GeneratorsThatNeverStartedAreReadAfreshAndRunningOnesKept) {
  // The old school's generator names a point off the map: it never starts.
  const std::string broken = R"(<score><generator><point x="30" y="30"/><point x="9999" y="9999"/>
      <monster type="1201" count="3"/></generator></score>)";
  TInProcessWorld world({}, {{"score/HF_KYUKOSHA/generator.xml", broken}});
  std::lock_guard lock(world.Lock());
  TGameWorld& w = world.World();
  ASSERT_FALSE(GeneratorOn(w, kOldSchoolID).Initialized());
  TGenerator* forest = &GeneratorOn(w, kForestID);
  ASSERT_TRUE(forest->Initialized());

  // Mended on disk, then reloaded.
  WriteFileAtomic(world.Root() / "score" / "HF_KYUKOSHA" / "generator.xml",
                  R"(<score><generator><point x="30" y="30"/><monster type="1201" count="3"/></generator></score>)");
  EXPECT_EQ(w.ReloadScores(), 0);
  TGenerator& mended = GeneratorOn(w, kOldSchoolID);
  EXPECT_TRUE(mended.Initialized());
  EXPECT_EQ(mended.Points().size(), 1u) << "the failed reading's point is not kept twice";
  EXPECT_EQ(mended.RemainMonsters().size(), 1u);
  EXPECT_EQ(&GeneratorOn(w, kForestID), forest) << "a running generator is kept";
}

TEST(ScoreReload, CharacterAtAVendingMachineStaysAtTheRebuiltOne) {
  TInProcessWorld world;
  std::lock_guard lock(world.Lock());
  TGameWorld& w = world.World();
  TField& town = *w.Fields().FindByID(kTownID);
  TChara& chara = w.Charas().Add("walker", "pw");
  chara.ID = 9001;
  chara.Field = &town;
  chara.SetFieldState(TFieldState::fsNormal);
  auto machineID = [&] {
    for (const auto& object : town.FieldObjectList)
      if (object->ObjectType == 3) return object->ID;
    return -1;
  };
  int32_t before = machineID();
  chara.EnterVMachineID = before;
  TChara& elsewhere = w.Charas().Add("locker", "pw");
  elsewhere.ID = 9002;
  elsewhere.Field = &town;
  elsewhere.SetFieldState(TFieldState::fsNormal);
  elsewhere.EnterVMachineID = town.FieldObjectList[0].ID;  // a locker's ID: not a machine

  w.ReloadScores();
  ASSERT_NE(machineID(), before) << "rebuilt objects have new IDs";
  EXPECT_EQ(chara.EnterVMachineID, machineID());
  EXPECT_FALSE(elsewhere.EnterVMachineID);
  chara.SetFieldState(TFieldState::fsNone);
  elsewhere.SetFieldState(TFieldState::fsNone);
}

// Every episode gate of the field by SubID, with its lobby.
std::multimap<int32_t, const TLobby*> GatesOf(const TField& field) {
  std::multimap<int32_t, const TLobby*> gates;
  for (const auto& object : field.FieldObjectList)
    if (auto* gate = dynamic_cast<const TEpisodeGate*>(object.get())) gates.emplace(gate->SubID, gate->Lobby.get());
  return gates;
}

TEST(ScoreReload, LobbiesStayWithTheRebuiltGateOrTheirOwn) {
  auto gate = [](int subID, int x) {
    return "<episodegate subid='" + std::to_string(subID) + "' idCli='1' shell='99' x='" + std::to_string(x) +
           "' y='150' dir='0'/>";
  };
  TInProcessWorld world({}, {{"score/SF_KIRIYAMA/zz_gates.xml", "<score>" + gate(91, 110) + gate(92, 112) + "</score>"}});
  std::lock_guard lock(world.Lock());
  TGameWorld& w = world.World();
  TField& town = *w.Fields().FindByID(kTownID);
  std::multimap<int32_t, const TLobby*> before = GatesOf(town);
  const TLobby* lobbyA = before.find(91)->second;
  const TLobby* lobbyB = before.find(92)->second;
  ASSERT_NE(lobbyA, nullptr);
  ASSERT_NE(lobbyB, nullptr);

  // Gate 91 moves; gate 92 leaves the files; gate 93 is new.
  WriteFileAtomic(world.Root() / "score" / "SF_KIRIYAMA" / "zz_gates.xml", "<score>" + gate(91, 114) + gate(93, 116) + "</score>");
  w.ReloadScores();
  std::multimap<int32_t, const TLobby*> after = GatesOf(town);
  EXPECT_EQ(after.find(91)->second, lobbyA) << "the new gate 91 took gate 91's lobby";
  EXPECT_EQ(after.find(92)->second, lobbyB) << "gate 92 stays while its lobby may be in use";
  ASSERT_EQ(after.count(93), 1u);
  EXPECT_NE(after.find(93)->second, nullptr) << "a gate new to the field opens its own lobby";
  for (const auto& object : town.FieldObjectList)
    if (object->ObjectType == 2 && object->SubID == 91) {
      EXPECT_EQ(object->X, 114.0f);
    }
}

}  // namespace
