// The ranking by level and the count of characters playing, kept by the account list as
// characters are made, level, log in and out, and are deleted.
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace {

using TEntry = TLevelRanking::TEntry;

class TLevelRankingTest : public TWorldFixture {};

TEST_F(TLevelRankingTest, FollowsLevelsCreationAndDeletion) {
  TChara& aoi = AddChara("Aoi");
  TChara& ben = AddChara("Ben");
  TChara& cho = AddChara("Cho");
  DB->Add("acc_nochara", "pw");  // an account without a character is never ranked
  EXPECT_EQ(DB->Ranking().Top(10), (std::vector<TEntry>{{"Aoi", 1}, {"Ben", 1}, {"Cho", 1}}));

  cho.SetLevel(5);
  Enter(ben, AddField(90, 16, 16), 1, 1);
  ben.Exp = 1'000'000;  // several levels at once
  ben.LevelUp();
  ASSERT_GT(ben.Level(), 5);
  EXPECT_EQ(DB->Ranking().Top(2), (std::vector<TEntry>{{"Ben", ben.Level()}, {"Cho", 5}}));

  ben.SetCharaLogin(false);
  ben.RemoveChara();  // the character deleted, the account kept
  DB->Remove(aoi);    // the account deleted
  EXPECT_EQ(DB->Ranking().Top(10), (std::vector<TEntry>{{"Cho", 5}}));

  TMakeCharaRec rec;
  rec.Name = "Dai";
  rec.Sex = 1;
  rec.School = 1;
  rec.BloodType = 1;
  rec.TelNumber4 = 1;
  ASSERT_EQ(ben.MakeChara(rec), 1);  // a new character on the kept account
  EXPECT_EQ(DB->Ranking().Top(10), (std::vector<TEntry>{{"Cho", 5}, {"Dai", 1}}));
}

TEST_F(TLevelRankingTest, PlayingCountFollowsLoginsAndLeavesWithARemovedAccount) {
  TChara& aoi = AddChara("Aoi");
  TChara& ben = AddChara("Ben");
  AddChara("Cho");
  EXPECT_EQ(DB->PlayingCount(), 3);
  ben.SetCharaLogin(false);
  ben.SetCharaLogin(false);
  EXPECT_EQ(DB->PlayingCount(), 2);
  DB->Remove(aoi);
  EXPECT_EQ(DB->PlayingCount(), 1);
  aoi.SetCharaLogin(false);  // its connection ends after the removal
  EXPECT_EQ(DB->PlayingCount(), 1);
}

}  // namespace
