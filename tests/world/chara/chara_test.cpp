// Characters: where they are (field states and field changes), status figures, experience,
// regeneration, equipment, creation rules and trading.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "data/skill_data.h"
#include "world/chara/experience_table.h"
#include "world/dealings/trade.h"
#include "world/field/field_list.h"
#include "world/world_fixture.h"

namespace {

class TCharaTest : public TWorldFixture {
 protected:
  // Returns the entry at the index that Add reports, so a test can set reinforcement slots on the
  // very piece that DoEquipByIndex later wears by that same index, counting from 0 in the order
  // items were given.
  TBeItem& GiveBeItem(TChara& c, int32_t type) { return c.BeItemList[c.BeItemList.Add(type)]; }
};

// Stands in for the lobby and episode code: an episode has its own field list.
class TEpisodePlaces : public IPlaceRules {
 public:
  // Every lobby, room and episode hook does nothing here, and LeaveRoom reports success, so
  // SetFieldState changes only the character's own place bookkeeping.
  void LeaveLobby(TChara&, TFieldState) override {}
  void EnterLobby(TChara&) override {}
  bool LeaveRoom(TChara&, TFieldState) override { return true; }
  void EnterRoom(TChara&) override {}
  void LeaveEpisode(TChara&) override {}
  void EnterEpisode(TChara&) override {}
  void DropRoom(TChara&) override {}
  void SendToLobby(const TChara&, const IKelPacket&, const TChara*) override {}
  void SendToRoom(const TChara&, const IKelPacket&, const TChara*) override {}
  // Hands out the list this object owns, so a field added to Fields can be reached with
  // StartMoveToField by its ID.
  TFieldList* EpisodeFields(const TChara&) override { return &Fields; }
  int32_t RoomFieldID(const TChara&) override { return 335; }
  TFieldList Fields;
};

// How many block lists of the field hold the character.
int Filings(TField& field, const TChara& c) {
  // A correctly filed character sits in exactly one block's list; 0 means it is off the grid, and
  // 2 or more means a stale entry was left behind.
  int n = 0;
  for (TAOIBlock& b : field.AOI())
    for (TChara* x : b.CharaList) n += x == &c;
  return n;
}

TEST_F(TCharaTest, FieldStatesFileTheCharacterOnceAndRestoreItsPlace) {
  TField& town = AddField(90, 64, 64);
  TChara& c = AddChara("Aki");
  Enter(c, town, 10, 12);
  EXPECT_EQ(Filings(town, c), 1);
  // (10, 12) lies in block (1, 1) because blocks are eight cells wide: 10 / 8 = 1 and 12 / 8 = 1.
  EXPECT_EQ(c.AOIPoint, (TMapPoint{1, 1}));

  c.SetFieldState(TFieldState::fsLobby);
  EXPECT_EQ(Filings(town, c), 0);
  EXPECT_EQ(c.PrevField, &town);
  EXPECT_EQ(c.PrevPoint, (TMapPoint{10, 12}));

  c.SetFieldState(TFieldState::fsNormal);
  EXPECT_EQ(c.Field, &town);
  EXPECT_EQ(c.Point(), (TMapPoint{10, 12}));
  EXPECT_EQ(Filings(town, c), 1);

  c.SetCharaLogin(false);  // logging out leaves the world
  // Logging out clears the state to fsNone and drops the character's context as well as its block
  // entry.
  EXPECT_EQ(c.FieldState(), TFieldState::fsNone);
  EXPECT_EQ(Filings(town, c), 0);
  EXPECT_EQ(c.Context(), nullptr);
}

TEST_F(TCharaTest, FieldChangeFilesTheCharacterOnceInTheNewFieldAndOnlyThere) {
  TField& town = AddField(90, 64, 64);
  TField& park = AddField(91, 64, 64, true);
  TChara& c = AddChara("Aki");
  TChara& neighbour = AddChara("Bo");
  Enter(c, town, 10, 10);
  Enter(neighbour, park, 40, 40);
  // Cleared so that any message the neighbour got during the move would show; the move must send
  // it none.
  ConnectionOf(neighbour).Clear();

  ::testing::internal::CaptureStderr();
  // Moves to the park, ID 91, at (41, 41); any line written to stderr during the move fails the
  // test.
  c.StartMoveToField(91, 41, 41, TMoveMethod::mmWarp);
  std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors, "");
  EXPECT_EQ(Filings(town, c), 0);
  EXPECT_EQ(Filings(park, c), 1);
  // Besides the block lists, the field's ID-keyed character list must hold the mover exactly once.
  EXPECT_EQ(park.CharaList().count(c.ID), 1u);
  // The character is still loading the new field, which is why the neighbour one cell away has
  // heard nothing yet.
  EXPECT_TRUE(c.IsFieldLoading);
  EXPECT_TRUE(ConnectionOf(neighbour).Sent.empty()) << "introductions wait for the client";
  EXPECT_EQ(ConnectionOf(c).Sent.back()->ID(), 31078);

  c.StartMoveToField(4242, 1, 1, TMoveMethod::mmNormal);  // unknown field: nothing moves
  // Still the park: an unknown field ID leaves Field unchanged.
  EXPECT_EQ(c.Field, &park);
}

TEST_F(TCharaTest, LeavingAnEpisodeDoesNotRefileTheCharacterInTheEpisodeField) {
  TField& town = AddField(90, 64, 64);
  TEpisodePlaces places;
  DB->Env().Places = &places;
  // The field row needs only an ID; 106 is the one passed to StartMoveToField below.
  auto row = std::make_unique<TFieldData>();
  row->ID = 106;
  TField& stage = places.Fields.Add(std::make_unique<TField>(*row, *OpenMap(64, 64)));
  TChara& c = AddChara("Aki");
  Enter(c, town, 10, 10);
  // Only this first change, to the lobby, takes the character out of town; the town and (10, 10)
  // are what fsNormal restores at the end, while the episode field only ever holds it as its
  // current place.
  c.SetFieldState(TFieldState::fsLobby);
  c.SetFieldState(TFieldState::fsRoom);
  c.SetFieldState(TFieldState::fsNone);
  c.SetFieldState(TFieldState::fsEpisode);
  c.StartMoveToField(106, 50, 50, TMoveMethod::mmNormal);
  ASSERT_EQ(Filings(stage, c), 1);

  ::testing::internal::CaptureStderr();
  c.SetFieldState(TFieldState::fsNormal);
  std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors, "");
  // Returning to fsNormal must unfile the character from the episode field and refile it in town
  // at its remembered point, with no stderr output.
  EXPECT_EQ(Filings(stage, c), 0);
  EXPECT_EQ(Filings(town, c), 1);
  EXPECT_EQ(c.Point(), (TMapPoint{10, 10}));
  DB->Env().Places = nullptr;
}

TEST_F(TCharaTest, StatusComesFromLevelStonesAndPassiveSkills) {
  TChara& c = AddChara("Aki");
  // Level 1: Pow 11, Speed 21, Skill 31, Luck 41.
  EXPECT_EQ(c.MaxHP(), 77);
  // Atk is Pow times 65: 11 * 65 = 715; Hit, Evasion, Critical and CoolTime scale Skill, Speed,
  // Luck and Skill by 65 the same way.
  EXPECT_EQ(c.Atk(), 715);
  EXPECT_EQ(c.Hit(), 31 * 65);
  EXPECT_EQ(c.Evasion(), 21 * 65);
  EXPECT_EQ(c.Critical(), 41 * 65);
  EXPECT_EQ(c.CoolTime(), 31 * 65);
  // Move speed multiplier: 21 * 0.65 * 0.0003 + 1 = 1.004095.
  EXPECT_FLOAT_EQ(c.MoveSpeedF(), float(21 * 0.65 * 0.0003 + 1));
  // Experience needed to go from level 1 to level 2.
  EXPECT_EQ(c.MaxExp(), 8);

  TBeItem& helmet = GiveBeItem(c, kHelmetA);
  // The stone in slot 1 of the worn helmet brings MaxHP +40, Atk +200 and Def +300, as the sums
  // below show.
  helmet.ReinforceSlot.Set(1, kStone);
  ASSERT_TRUE(c.DoEquipByIndex(0, false));
  TSkillDesc2Data passive, active;
  // Only the type-2 skill's figures reach the status; the type-1 skill's Atk 50 leaves Atk
  // untouched.
  passive.SkillType = 2;
  passive.Atk = 1;
  passive.Hit = 2;
  passive.Hp = 5;
  active.SkillType = 1;
  active.Atk = 50;
  c.SkillList = {&passive, &active};
  c.CalcStatus(false);
  // +40 from the stoned helmet and +5 from the passive's Hp, which is added as it is.
  EXPECT_EQ(c.MaxHP(), 77 + 40 + 5);
  // Each point of skill Atk or Hit is worth 100: the passive's Atk 1 gives 100 and the stone the
  // other 200; Def gets 300 from the stone alone.
  EXPECT_EQ(c.Atk(), 715 + 100 * (2 + 1));
  EXPECT_EQ(c.Def(), 715 + 100 * 3);
  EXPECT_EQ(c.Hit(), 31 * 65 + 100 * 2);
  EXPECT_EQ(c.CurrentHP(), 77) << "only a level-up fills HP";
}

TEST_F(TCharaTest, LevelSetterClampsAndExperienceTablesKeepTheirFixedRows) {
  TChara& c = AddChara("Aki");
  struct TCase {
    int In, Out;
  } cases[] = {{-5, 1}, {301, 300}, {0, 0}, {150, 150}};
  for (auto k : cases) {
    c.SetLevel(k.In);
    EXPECT_EQ(c.Level(), k.Out) << k.In;
  }
  // Fixed rows are checked by value; DexExpTable(200) is 2147483640, seven under the int32
  // maximum.
  EXPECT_EQ(LevelExpTable(10), 78);
  EXPECT_EQ(LevelExpTable(20), 305);
  EXPECT_EQ(LevelExpTable(300), 138490189);
  EXPECT_EQ(DexExpTable(199), 41652550);
  EXPECT_EQ(DexExpTable(200), 2147483640);
  // From level 10 to 300 the level table never decreases.
  for (int l = 10; l < 300; ++l) EXPECT_LE(LevelExpTable(l), LevelExpTable(l + 1)) << l;
}

TEST_F(TCharaTest, ExperienceRaisesLevelsAndKeepsTheRest) {
  struct TCase {
    int Level, Exp, NewLevel, LeftExp, SkillPoints;
  } cases[] = {
      {1, 7, 1, 7, 0},         // not enough
      {1, 8, 2, 0, 1},         // exactly one level
      {1, 8 + 12 + 5, 3, 5, 2},  // two levels and some
      {300, 999999999, 300, 999999999, 0},
  };
  // Each case builds its own character, so levels, experience and messages never carry over
  // between cases.
  for (auto k : cases) {
    TChara& c = AddChara("c" + std::to_string(k.Level) + "_" + std::to_string(k.Exp));
    // The first case creates a 16 x 16 field and later cases reuse Fields[0].
    Enter(c, Fields.Empty() ? AddField(90, 16, 16) : Fields[0], 1, 1);
    c.SetLevel(k.Level);
    c.Exp = k.Exp;
    // HP set to 1, so a full HP afterwards shows that the level-up refilled it.
    c.SetCurrentHP(1);
    // For 25 exp at level 1: 8 reaches level 2 and leaves 17, then 12 reaches level 3 and leaves
    // 5, two skill points in all; 5 is too little for level 4. At level 300 nothing rises and the
    // experience is kept whole.
    c.LevelUp();
    EXPECT_EQ(c.Level(), k.NewLevel) << k.Exp;
    EXPECT_EQ(c.Exp, k.LeftExp) << k.Exp;
    EXPECT_EQ(c.SkillPoint, k.SkillPoints) << k.Exp;
    if (k.SkillPoints > 0) {
      EXPECT_EQ(c.CurrentHP(), c.MaxHP());
      auto ids = ConnectionOf(c).IDs();
      EXPECT_EQ(std::count(ids.begin(), ids.end(), 21109), k.SkillPoints);  // to the area
      EXPECT_EQ(std::count(ids.begin(), ids.end(), 31075), k.SkillPoints);  // the gains line
    }
  }
}

TEST_F(TCharaTest, WeaponSkillRisesForTheWornWeaponType) {
  TChara& c = AddChara("Aki");
  GiveBeItem(c, kSword);
  ASSERT_TRUE(c.DoEquipByIndex(0, false));
  // 57 = 20 + 30 + 7: 20 raises the sword's skill from 1 to 2, 30 raises it from 2 to 3, and 7 is
  // kept.
  c.DexExp[1] = 20 + 30 + 7;
  c.CheckDexLevelUp();
  // Index 1 is the line the worn sword trains; index 2 keeps its starting level of 1.
  EXPECT_EQ(c.DexLevel[1], 3);
  EXPECT_EQ(c.DexExp[1], 7);
  EXPECT_EQ(c.DexLevel[2], 1);
}

TEST_F(TCharaTest, RegenerationAndPotionsHealPerSecond) {
  TChara& c = AddChara("Aki");
  c.SetLevel(80);  // Speed 100: 10 HP a second
  c.SetCurrentHP(100);
  c.SetIsBasicRegain(true);
  // 30 calls to Update make one second here: together they add the full 10 HP.
  for (int i = 0; i < 30; ++i) c.Update();
  EXPECT_EQ(c.CurrentHP(), 110);
  c.Update();
  // HP is held as a fraction inside: one more frame adds 10 / 30 = 1/3.
  EXPECT_NEAR(c.InnerCurrentHP(), 110 + 1.0 / 3, 1e-9);

  c.SetCurrentHP(100);
  c.CoItemList.IncItem(10005, 2);
  c.UseCoItem(10005);  // 150 HP over five seconds, plus the natural 10 a second
  for (int i = 0; i < 30; ++i) c.Update();
  // After one second: 30 from the potion (150 / 5) plus 10 natural.
  EXPECT_EQ(c.CurrentHP(), 100 + 30 + 10);
  for (int i = 0; i < 30 * 4; ++i) c.Update();
  // After five seconds in all: 150 from the potion and 50 natural; the potion effect then ends,
  // and one of the two potions is used up.
  EXPECT_EQ(c.CurrentHP(), 100 + 150 + 50);
  EXPECT_FALSE(c.IsPotionRegain());
  EXPECT_EQ(c.CoItemList[0].Count, 1);

  // Starting 20 under the maximum, 60 frames reach MaxHP and go no further, and the potion effect
  // is dropped before its five seconds are over.
  c.SetCurrentHP(c.MaxHP() - 20);
  c.UseCoItem(10005);
  for (int i = 0; i < 60; ++i) c.Update();
  EXPECT_EQ(c.CurrentHP(), c.MaxHP());
  EXPECT_FALSE(c.IsPotionRegain()) << "the potion stops at full HP";

  c.SetCurrentHP(0);
  EXPECT_EQ(c.State(), 1) << "a character without HP is down";
}

TEST_F(TCharaTest, ConsumableThatHealsNothingFailsAndIsKept) {
  TChara& c = AddChara("Aki");
  c.CoItemList.IncItem(kBread, 1);
  ConnectionOf(c).Clear();
  c.UseCoItem(kBread);
  // Still one item: a consumable that would restore nothing is refused rather than spent.
  EXPECT_EQ(c.CoItemList.Count(), 1);
}

TEST_F(TCharaTest, EquipmentRulesStripWhatSharesAPositionOrIsAWeapon) {
  TChara& c = AddChara("Aki");
  GiveBeItem(c, kHelmetA);
  GiveBeItem(c, kHelmetB);
  TBeItem& sword = GiveBeItem(c, kSword);
  TBeItem& bat = GiveBeItem(c, kBat);
  // The stone goes in the sword's first slot, which is the slot ChargeMax reads.
  sword.ReinforceSlot.Set(0, kStone);

  // The two helmets share a position, so wearing B takes A off.
  ASSERT_TRUE(c.DoEquipByIndex(0, false));
  ASSERT_TRUE(c.DoEquipByIndex(1, false));
  EXPECT_FALSE(c.DoEquipByIndex(1, false)) << "already worn";
  // Index 9 lies past the four items given, so it fails.
  EXPECT_FALSE(c.DoEquipByIndex(9, false));
  ASSERT_TRUE(c.DoEquipByIndex(2, false));
  EXPECT_EQ(c.Weapon, &sword);
  EXPECT_EQ(c.ChargeMax, 3) << "a stone in the weapon's first slot";
  // The bat is also a weapon, so it replaces the sword; with no stone, ChargeMax is 2.
  ASSERT_TRUE(c.DoEquipByIndex(3, false));
  EXPECT_EQ(c.Weapon, &bat);
  EXPECT_EQ(c.ChargeMax, 2);
  std::vector<int32_t> worn;
  for (auto* item : c.Equips.InnerItems) worn.push_back(item->GetItemType());
  // Only HelmetB and the bat remain worn, in the order they were put on.
  EXPECT_EQ(worn, (std::vector<int32_t>{kHelmetB, kBat}));

  // Stripped by item ID, not by list index.
  c.DoStrip(bat.ID, false);
  EXPECT_EQ(c.Weapon, nullptr);
  EXPECT_EQ(c.Equips.InnerItems.size(), 1u);
}

TEST_F(TCharaTest, NameRulesFollowLengthOwnersAndRank) {
  TChara& taken = AddChara("Taken");
  // A fresh account with no character yet; its authority is switched for each case.
  TChara& c = DB->Add("newcomer", "pw");
  struct TCase {
    std::string Name;
    TAuthType Auth;
    int Result;
  } cases[] = {
      {"", TAuthType::atNone, 1002},
      {"abcdefghijklm", TAuthType::atNone, 1},
      {"abcdefghijklmn", TAuthType::atNone, 1003},
      {"ねこねこねこねこねこねこね", TAuthType::atNone, 1},
      {"Taken", TAuthType::atNone, 1004},
      {"学級委員A", TAuthType::atNone, 1002},
      {"学級委員A", TAuthType::atNavi, 1},
      {"風紀委員A", TAuthType::atNavi, 1002},
      {"風紀委員A", TAuthType::atGM, 1},
  };
  // 1 accepts. The cases show 1002 for an empty name or one with a restricted prefix, 1003 for
  // more than 13 characters and 1004 for a name another character holds. The 13-kana name passes
  // while 14 ASCII letters fail, so length counts characters, not bytes. The first restricted
  // prefix needs atNavi; the second needs atGM, and atNavi is not enough.
  for (auto& k : cases) {
    c.SetAuthType(k.Auth);
    EXPECT_EQ(c.IsValidCharName(k.Name), k.Result) << k.Name;
  }
  EXPECT_EQ(taken.IsValidCharName("Taken"), 1) << "its own current name";
}

TEST_F(TCharaTest, CreationAnswersItsCodesBeforeSpendingAPhoneNumber) {
  AddField(90, 256, 256);
  struct TCase {
    const char* What;
    std::string Name;
    int Tel, School, Sex, Blood;
    int Result;
    int TelsSpent;
  } cases[] = {
      {"made", "Mio", 1234, 1, 2, 1, 1, 1},
      {"bad name", "", 1234, 1, 1, 1, 10071, 0},
      {"bad ending", "Rin", 10000, 1, 1, 1, 10011, 0},
      {"negative ending", "Sou", -1, 1, 1, 1, 10011, 0},
      {"bad school", "Tae", 1234, 3, 1, 1, 0, 0},
      {"bad sex", "Umi", 1234, 1, 0, 1, 0, 0},
      {"bad blood type", "Yuu", 1234, 1, 1, 5, 0, 1},
  };
  for (auto& k : cases) {
    TChara& c = DB->Add(std::string("acc_") + k.What, "pw");
    // TelIssued counts phone endings handed out; the difference shows whether this case spent one.
    int before = TelIssued;
    TMakeCharaRec rec;
    rec.Name = k.Name;
    rec.TelNumber4 = k.Tel;
    rec.School = k.School;
    rec.Sex = k.Sex;
    rec.BloodType = uint8_t(k.Blood);
    // The name is checked first (10071), then an ending of 10000 or -1 is refused (10011), and
    // neither spends a number. A bad school or sex returns 0 without spending one, while a bad
    // blood type returns 0 after one was spent.
    EXPECT_EQ(c.MakeChara(rec), k.Result) << k.What;
    EXPECT_EQ(TelIssued - before, k.TelsSpent) << k.What;
    EXPECT_EQ(c.HasChara(), k.Result == 1) << k.What;
  }
  // Only the first case succeeded, and it was the first account added, so index 0 is the made
  // character.
  TChara& made = (*DB)[0];
  EXPECT_GE(made.ID, 256);
  EXPECT_EQ(DB->TryGetByCharaID(made.ID), &made);
  EXPECT_EQ(made.TelNumber, 1234);
  EXPECT_EQ(made.Field->ID(), 90);
  // New characters start in field 90 at (124, 165), which is why the test adds a 256 x 256 field
  // 90.
  EXPECT_EQ(made.Point(), (TMapPoint{124, 165}));
  // Six pieces of starting equipment, three of them worn, and 20 of item 10005, the potion used in
  // the regeneration test.
  EXPECT_EQ(made.BeItemList.Count(), 6);
  EXPECT_EQ(made.Equips.InnerItems.size(), 3u);
  EXPECT_EQ(made.CoItemList[made.CoItemList.IndexOfItemType(10005)].Count, 20);
  EXPECT_EQ(made.Level(), 1);
  EXPECT_EQ(made.CurrentHP(), made.MaxHP());

  // RemoveChara takes the character out of the chara-ID lookup and empties its equipment.
  made.RemoveChara();
  EXPECT_FALSE(made.HasChara());
  EXPECT_EQ(DB->TryGetByCharaID(made.ID), nullptr);
  EXPECT_EQ(made.BeItemList.Count(), 0);
}

// Two traders, each holding money, a worn and a loose helmet, bread and crystals.
class TTradeTest : public TCharaTest {
 protected:
  // gtest runs this before each test, and the refusal test calls it again for each case; each call
  // adds two new characters and a new TTrade, so earlier cases leave nothing behind.
  void SetUp() override {
    for (TChara** side : {&A, &B}) {
      TChara& c = AddChara(side == &A ? "A" : "B");
      c.Taff = 1000;
      GiveBeItem(c, kHelmetA);
      GiveBeItem(c, kHelmetB);
      // Index 0, HelmetA, is worn; index 1, HelmetB, stays loose.
      c.DoEquipByIndex(0, false);
      c.CoItemList.IncItem(kBread, 5);
      c.EnItemList.IncItem(kCrystal, 2);
      *side = &c;
    }
    // The trade is built on the two sides directly, skipping the request and answer steps.
    Deal = std::make_unique<TTrade>(*A, *B);
  }
  // Writes one basket line on c's side: the code is an item type ORed with a prefix, and the value
  // is an item ID for equipment lines or a count otherwise.
  void Offer(TChara& c, int line, uint32_t code, int64_t value) {
    Deal->SideOf(c).Basket[line].ItemType = int32_t(code);
    Deal->SideOf(c).Basket[line].Value = value;
  }
  // A reference, so tests can set a side's offered money directly.
  int64_t& OfferedTaff(TChara& c) { return Deal->SideOf(c).Taff; }
  // Money, item IDs and counts of one side.
  static std::string Holdings(const TChara& c) {
    // Compared before and after a refused exchange: any change in money, equipment IDs or counts
    // shows up in the string.
    std::string s = std::to_string(c.Taff) + ":";
    for (auto& item : c.BeItemList.Items()) s += std::to_string(item->ID) + ",";
    for (auto& item : c.CoItemList.Items())
      s += "c" + std::to_string(item->GetItemType()) + "x" + std::to_string(item->Count) + ",";
    for (auto& item : c.EnItemList.Items())
      s += "e" + std::to_string(item->GetItemType()) + "x" + std::to_string(item->Count) + ",";
    return s;
  }
  TChara* A = nullptr;
  TChara* B = nullptr;
  std::unique_ptr<TTrade> Deal;
};

TEST_F(TTradeTest, AgreedTradeMovesEverythingBothWays) {
  int64_t looseA = A->BeItemList[1].ID;
  // Equipment lines carry the item's ID as value; the bread and crystal lines carry counts.
  Offer(*A, 0, 0x02000000u | kHelmetB, looseA);
  Offer(*A, 1, 0x03000000u | kBread, 5);
  OfferedTaff(*A) = 300;
  Offer(*B, 0, 0x05000000u | kCrystal, 2);
  OfferedTaff(*B) = 1000;

  // Exchange is called from A's side; true means both baskets moved.
  ASSERT_TRUE(Deal->Exchange(*A));
  // A: 1000 - 300 given + 1000 received = 1700; B gave all of its 1000 and got 300.
  EXPECT_EQ(A->Taff, 1000 - 300 + 1000);
  EXPECT_EQ(B->Taff, 0 + 300);
  EXPECT_EQ(A->BeItemList.IndexOfItemID(looseA), -1);
  EXPECT_GE(B->BeItemList.IndexOfItemID(looseA), 0);
  // All five bread left A, so its entry is gone rather than left at zero; B holds 5 + 5 = 10.
  EXPECT_EQ(A->CoItemList.IndexOfItemType(kBread), -1);
  EXPECT_EQ(B->CoItemList[B->CoItemList.IndexOfItemType(kBread)].Count, 10);
  // A now has its own 2 crystals plus B's 2; B's emptied entry is removed.
  EXPECT_EQ(A->EnItemList[0].Count, 4);
  EXPECT_EQ(B->EnItemList.Count(), 0);
}

TEST_F(TTradeTest, UnbalancedTradeIsRefusedWithNothingChanged) {
  struct TCase {
    const char* What;
    std::function<void(TChara& a, TChara& b)> Arrange;
  } cases[] = {
      {"more money than held", [this](TChara& a, TChara&) { OfferedTaff(a) = 1001; }},
      {"negative money", [this](TChara& a, TChara&) { OfferedTaff(a) = -50; }},
      {"the other side's money", [this](TChara&, TChara& b) { OfferedTaff(b) = 5000; }},
      {"equipment not held",
       [this](TChara& a, TChara&) { Offer(a, 0, 0x02000000u | kHelmetB, 999999); }},
      {"worn equipment",
       [this](TChara& a, TChara&) { Offer(a, 0, 0x02000000u | kHelmetA, a.BeItemList[0].ID); }},
      {"one piece offered twice",
       [this](TChara& a, TChara&) {
         // The same loose helmet's ID on two lines must be refused, though each line alone would
         // be valid.
         Offer(a, 0, 0x02000000u | kHelmetB, a.BeItemList[1].ID);
         Offer(a, 1, 0x02000000u | kHelmetB, a.BeItemList[1].ID);
       }},
      {"count of zero", [this](TChara& a, TChara&) { Offer(a, 0, 0x03000000u | kBread, 0); }},
      {"more than held", [this](TChara& a, TChara&) { Offer(a, 0, 0x03000000u | kBread, 6); }},
      {"more than held over two lines",
       [this](TChara& a, TChara&) {
         // 3 + 3 = 6 over two lines exceeds the 5 held, though each line fits on its own.
         Offer(a, 0, 0x03000000u | kBread, 3);
         Offer(a, 1, 0x03000000u | kBread, 3);
       }},
      {"an item not held", [this](TChara& a, TChara&) { Offer(a, 0, 0x03000000u | 10005, 1); }},
      {"no room for the count",
       [this](TChara& a, TChara& b) {
         // B already holds the int32 maximum of crystals, so 2 more cannot fit.
         b.EnItemList[0].Count = 2147483647;
         Offer(a, 0, 0x05000000u | kCrystal, 2);
       }},
      {"money past the ceiling",
       [this](TChara& a, TChara& b) {
         // B is at the money ceiling, so even 1 more is refused.
         b.Taff = kMaxTaff;
         OfferedTaff(a) = 1;
       }},
  };
  for (auto& k : cases) {
    // Each case starts from a new pair of characters and a new deal.
    SetUp();
    k.Arrange(*A, *B);
    // A fair line on the other side: it must not move either.
    Offer(*B, 4, 0x03000000u | kBread, 1);
    // Snapshots are taken after arranging, so a refusal must leave both sides exactly as arranged,
    // including values the case changed directly.
    std::string a = Holdings(*A), b = Holdings(*B);
    EXPECT_FALSE(Deal->Exchange(*A)) << k.What;
    EXPECT_EQ(Holdings(*A), a) << k.What;
    EXPECT_EQ(Holdings(*B), b) << k.What;
  }
}

}  // namespace
