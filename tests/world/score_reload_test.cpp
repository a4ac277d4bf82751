// Reloading the score files on the sample world: a generator that never started is read afresh
// (not on top of what the failed reading left), a running one is kept, and a character at a
// vending machine stays at the rebuilt machine.
#include <gtest/gtest.h>

#include <mutex>

#include "base/text_file.h"
#include "support/in_process_world.h"
#include "world/chara.h"
#include "world/field.h"
#include "world/field_list.h"
#include "world/game_world.h"
#include "world/generator.h"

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

}  // namespace
