// The area-of-interest grid: block geometry, the appear and disappear notices of block changes,
// and the field operations built on it (monster occupancy, neighbour search, the frame update).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "world/field/aoi.h"
#include "world/monster/monster.h"
#include "world/world_fixture.h"

namespace {

// IDs of the appear and disappear notices; the first field of each is the ID of the character it
// concerns.
constexpr uint16_t kOtherCharInfo = 31048;
constexpr uint16_t kOtherCharDisappear = 31049;

struct TBlockCountCase {
  int Width, Height, BlockWidth, BlockHeight;
};

class TAOIGeometryTest : public ::testing::TestWithParam<TBlockCountCase> {};

// Block counts are the map size divided by 8, rounded up: 16 gives 2, 20 gives 3, 9 gives 2 and 1
// gives 1.
TEST_P(TAOIGeometryTest, BlocksCoverTheMapInEightCellSteps) {
  auto c = GetParam();
  // A null owner is enough, since only the geometry is checked.
  TAOI aoi(nullptr, c.Width, c.Height);
  EXPECT_EQ(aoi.BlockWidth(), c.BlockWidth);
  EXPECT_EQ(aoi.BlockHeight(), c.BlockHeight);
}

INSTANTIATE_TEST_SUITE_P(Widths, TAOIGeometryTest,
                         ::testing::Values(TBlockCountCase{16, 16, 2, 2},
                                           TBlockCountCase{20, 9, 3, 2},
                                           TBlockCountCase{8, 1, 1, 1}));

TEST(TAOIGeometry, AreaIsCutAtTheGridEdges) {
  TAOI aoi(nullptr, 80, 80);
  // The area is the block plus two blocks each way, clipped to the grid: from (0, 0) only 0..2;
  // from (5, 5) the full 3..7; from (9, 8) on the 10 x 10 grid, x runs 7..9 and y 6..9.
  TAOIRect corner = aoi.GetAreaRange(0, 0);
  EXPECT_EQ(std::vector<int>({corner.Left, corner.Top, corner.Right, corner.Bottom}),
            std::vector<int>({0, 0, 2, 2}));
  TAOIRect inner = aoi.GetAreaRange(5, 5);
  EXPECT_EQ(std::vector<int>({inner.Left, inner.Top, inner.Right, inner.Bottom}),
            std::vector<int>({3, 3, 7, 7}));
  TAOIRect edge = aoi.GetAreaRange(9, 8);
  EXPECT_EQ(std::vector<int>({edge.Left, edge.Top, edge.Right, edge.Bottom}),
            std::vector<int>({7, 6, 9, 9}));
}

TEST(TAOIGeometry, BlockOutsideTheGridIsTheSpareOneWithAConsoleLine) {
  TAOI aoi(nullptr, 16, 16);
  ::testing::internal::CaptureStdout();
  // (2, 0) lies past the right edge of the 2 x 2 grid, so the spare block at (-1000, -1000) comes
  // back and a line is printed to stdout.
  TAOIBlock& block = aoi.GetBlock(2, 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(block.X(), -1000);
  EXPECT_EQ(block.Y(), -1000);
  EXPECT_NE(out.find("範囲外AOIを参照"), std::string::npos);
  // Bottom of (1, 1) is (1, 0), one row lower in y; the block right and up from (1, 1) would be
  // off the grid, so RightTop is null.
  EXPECT_EQ(aoi.GetBlock(1, 1).Bottom(), &aoi.GetBlock(1, 0));
  EXPECT_EQ(aoi.GetBlock(1, 1).RightTop(), nullptr);
}

// A 10 x 10-block field with one observer standing in the middle of every block.
class TAOIVisibilityTest : public TWorldFixture {
 protected:
  // 80 x 80 cells make 10 x 10 blocks; each observer stands at (bx * 8 + 4, by * 8 + 4), the
  // middle of block (bx, by).
  void SetUp() override {
    Field = &AddField(90, 80, 80);
    for (int by = 0; by < 10; ++by) {
      for (int bx = 0; bx < 10; ++bx) {
        TChara& c = AddChara("o" + std::to_string(bx) + "_" + std::to_string(by));
        Enter(c, *Field, uint16_t(bx * 8 + 4), uint16_t(by * 8 + 4));
        Observers[{bx, by}] = &c;
      }
    }
    // The mover is created but not entered; each test places it itself.
    Mover = &AddChara("mover");
  }

  // The blocks whose observer got a message of this ID about the mover.
  std::set<std::pair<int, int>> BlocksTold(uint16_t id) {
    // Only notices whose first field is the mover's ID count, so notices about other observers are
    // ignored.
    std::set<std::pair<int, int>> blocks;
    for (auto& [block, observer] : Observers)
      for (auto [msg, first] : ConnectionOf(*observer).IDsWithFirst())
        if (msg == id && first == Mover->ID) blocks.insert(block);
    return blocks;
  }
  size_t ObserversToldAnything() {
    // Counts observers that got any message at all, whatever its ID.
    return size_t(std::count_if(Observers.begin(), Observers.end(), [&](auto& entry) {
      return !ConnectionOf(*entry.second).Sent.empty();
    }));
  }
  void ClearAll() {
    // Clears every connection, the mover's included.
    for (auto& c : Connections) c->Clear();
  }
  // The block of the character named in each notice of this ID the mover got, in order.
  std::vector<std::pair<int, int>> MoverHeardOf(uint16_t id) {
    // Maps each notice back to the block of the observer it names; notices about anyone else are
    // dropped.
    std::vector<std::pair<int, int>> blocks;
    for (auto [msg, first] : ConnectionOf(*Mover).IDsWithFirst()) {
      if (msg != id) continue;
      for (auto& [block, observer] : Observers)
        if (observer->ID == first) blocks.push_back(block);
    }
    return blocks;
  }

  TField* Field = nullptr;
  // Keyed by block (x, y).
  std::map<std::pair<int, int>, TChara*> Observers;
  TChara* Mover = nullptr;
};

// Blocks (x, y0) to (x, y1), both ends included.
std::set<std::pair<int, int>> Column(int x, int y0, int y1) {
  std::set<std::pair<int, int>> s;
  for (int y = y0; y <= y1; ++y) s.insert({x, y});
  return s;
}

TEST_F(TAOIVisibilityTest, OneBlockStepChangesFiveBlocksOnEachSide) {
  Enter(*Mover, *Field, 44, 44);  // block (5, 5)
  ClearAll();

  Mover->SetPoint({45, 46});  // same block
  EXPECT_EQ(ObserversToldAnything(), 0u);
  EXPECT_TRUE(ConnectionOf(*Mover).Sent.empty());

  // From block 5 to block 6 the area's x range moves from 3..7 to 4..8: column 3 leaves view and
  // column 8 comes in, each for rows 3..7. Block (3, 5) keeps the 5 x 5 = 25 observers of columns
  // 1..5; block (8, 5) has 4 x 5 = 20 from columns 6..9 plus the mover, 21.
  Mover->SetPoint({49, 46});  // block (6, 5)
  EXPECT_EQ(BlocksTold(kOtherCharDisappear), Column(3, 3, 7));
  EXPECT_EQ(BlocksTold(kOtherCharInfo), Column(8, 3, 7));
  // 5 told of the disappearance and 5 of the appearance; the observers of columns 4..7 hear
  // nothing.
  EXPECT_EQ(ObserversToldAnything(), 10u);

  // The mover hears of the five that left view first, then of the five that came in, each
  // column row by row.
  auto gone = MoverHeardOf(kOtherCharDisappear);
  auto seen = MoverHeardOf(kOtherCharInfo);
  EXPECT_EQ(gone, (std::vector<std::pair<int, int>>{{3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}));
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7}}));
  auto ids = ConnectionOf(*Mover).IDs();
  // find_end with a one-element range finds the last disappearance notice, which must come before
  // the first appearance.
  auto lastGone = std::find_end(ids.begin(), ids.end(), &kOtherCharDisappear, &kOtherCharDisappear + 1);
  auto firstSeen = std::find(ids.begin(), ids.end(), kOtherCharInfo);
  EXPECT_LT(lastGone, firstSeen);

  // Observers of columns 1..5 see block (3, 5); the mover no longer does.
  EXPECT_EQ(Field->AOI().GetBlock(3, 5).AreaCharCount, 25);
  // Observers of columns 6..9 see block (8, 5), and now the mover too.
  EXPECT_EQ(Field->AOI().GetBlock(8, 5).AreaCharCount, 21);
}

TEST_F(TAOIVisibilityTest, LongJumpSendsAllDisappearancesBeforeAllAppearances) {
  Enter(*Mover, *Field, 20, 20);  // block (2, 2): area 0..4
  ClearAll();

  Mover->SetPoint({60, 60});  // block (7, 7): area 5..9, no overlap
  // Areas 0..4 and 5..9 share no block, so all 5 x 5 = 25 observers of each area are told.
  EXPECT_EQ(BlocksTold(kOtherCharDisappear).size(), 25u);
  EXPECT_EQ(BlocksTold(kOtherCharInfo).size(), 25u);
  auto ids = ConnectionOf(*Mover).IDs();
  std::vector<uint16_t> visibility;
  std::copy_if(ids.begin(), ids.end(), std::back_inserter(visibility),
               [](uint16_t id) { return id == kOtherCharDisappear || id == kOtherCharInfo; });
  // The mover's own notices must be 25 disappearances followed by 25 appearances, none
  // interleaved.
  std::vector<uint16_t> expected(25, kOtherCharDisappear);
  expected.insert(expected.end(), 25, kOtherCharInfo);
  EXPECT_EQ(visibility, expected);
}

TEST_F(TAOIVisibilityTest, AreaCountsFollowEntryMovesAndExit) {
  auto counts = [&] {
    std::vector<int> c;
    // One count per block, in the grid's iteration order.
    for (TAOIBlock& b : Field->AOI()) c.push_back(b.AreaCharCount);
    return c;
  };
  // Taken before the mover enters; entering, two moves and leaving must undo every count change.
  auto before = counts();
  Enter(*Mover, *Field, 4, 4);
  Mover->SetPoint({76, 76});
  Mover->SetPoint({40, 12});
  Mover->SetFieldState(TFieldState::fsNone);
  EXPECT_EQ(counts(), before);
  // Leaving with fsNone also takes the mover off the field's ID list.
  EXPECT_EQ(Field->CharaList().count(Mover->ID), 0u);
}

// A monster that counts its frames.
class TCountingMonster : public TMonster {
 public:
  using TMonster::TMonster;
  // Replaces the monster's frame work with a counter, so tests see how often the field ran it.
  void Update() override { ++Frames; }
  int Frames = 0;
};

class TFieldTest : public TWorldFixture {};

TEST_F(TFieldTest, CanMoveSeesMapMonstersAndEpisodeObjects) {
  TField& field = AddField(90, 16, 16);
  // (3, 3) is made unwalkable in the map data.
  field.MData().SetCell(3, 3, false);
  auto& walker = static_cast<TCountingMonster&>(
      field.Add(std::make_unique<TCountingMonster>(field, 5, 5, 1, 100)));
  // The monster steps from (5, 5) toward (6, 5); while it is stepping, its target cell counts as
  // taken and its own cell does not.
  walker.StartStepTo({6, 5});
  field.AddEpisodeObj(9.5f, 2.4f, 77, 1, 0, 0, 0, 0, 0, 0, 0, 0, true);  // rounds to (10, 2)

  struct TCase {
    int X, Y;
    bool Free;
  } cases[] = {{3, 3, false}, {-1, 0, false}, {16, 0, false}, {6, 5, false},
               {5, 5, true},  {10, 2, false}, {9, 2, true},   {0, 0, true}};
  // Cells off the map (-1, or 16 on a 16-wide map) count as blocked; (9, 2), beside the object, is
  // free.
  for (auto c : cases) EXPECT_EQ(field.CanMove(c.X, c.Y), c.Free) << c.X << "," << c.Y;
  EXPECT_TRUE(field.CanMove(6, 5, &walker)) << "a monster does not block itself";

  // Once it stops, the monster holds (5, 5) again and (6, 5) is free.
  walker.StopMoving();
  EXPECT_TRUE(field.CanMove(6, 5));
  EXPECT_FALSE(field.CanMove(5, 5));
  // Removing the monster frees its cell.
  field.Remove(walker);
  EXPECT_TRUE(field.CanMove(5, 5));
}

TEST_F(TFieldTest, NeighbourSearchPrefersTheFirstOfEqualDistance) {
  TField& field = AddField(90, 16, 16);
  TMapPoint pos;
  // On an empty map, (4, 4), up and left of (5, 5), is the first free neighbour found.
  ASSERT_TRUE(field.HasEmptyPos({5, 5}, &pos));
  EXPECT_EQ(pos, (TMapPoint{4, 4}));
  int x = 0, y = 0;
  // From straight below, (4, 6), (5, 6) and (6, 6) differ; from far right (6, 4) and (6, 6) tie.
  ASSERT_TRUE(field.GetAroundPos({5, 5}, {5, 12}, x, y));
  // From (5, 12), straight below, (5, 6) is the closest neighbour.
  EXPECT_EQ(std::pair(x, y), std::pair(5, 6));
  ASSERT_TRUE(field.GetAroundPos({5, 5}, {12, 5}, x, y));
  EXPECT_EQ(std::pair(x, y), std::pair(6, 5));
  field.MData().SetCell(6, 5, false);
  ASSERT_TRUE(field.GetAroundPos({5, 5}, {12, 5}, x, y));
  // With (6, 5) blocked, (6, 4) and (6, 6) are equally near (12, 5), and the earlier of the two,
  // (6, 4), wins.
  EXPECT_EQ(std::pair(x, y), std::pair(6, 4));
}

TEST_F(TFieldTest, NewMonsterIsFiledSilentlyAndIdsSkipThoseInUse) {
  TField& field = AddField(90, 32, 32);
  TChara& watcher = AddChara("watcher");
  Enter(watcher, field, 10, 10);
  auto& first = field.Add(std::make_unique<TCountingMonster>(field, 11, 11, 1, 100));
  auto& second = field.Add(std::make_unique<TCountingMonster>(field, 12, 11, 1, 100));
  // Adding monsters sends no appear notice, even to a watcher in sight.
  EXPECT_TRUE(ConnectionOf(watcher).Sent.empty());
  EXPECT_EQ(first.Id(), 1);
  EXPECT_EQ(second.Id(), 2);
  field.Remove(first);
  // With ID 1 freed and 2 in use, the next ID is 3, not 1.
  EXPECT_EQ(field.GetNewMobID(), 3);
  // Both monsters stood in block (1, 1), since 11 / 8 and 12 / 8 are 1; only the second remains.
  EXPECT_EQ(field.AOI().GetBlock(1, 1).MonsterList.size(), 1u);
}

TEST_F(TFieldTest, FieldRunsOnForExactly150FramesAfterTheLastCharacterLeft) {
  TField& field = AddField(90, 16, 16);
  auto& monster = static_cast<TCountingMonster&>(
      field.Add(std::make_unique<TCountingMonster>(field, 1, 1, 1, 100)));
  // No character has ever entered, so the monster is not run.
  field.UpdateAll(false);
  EXPECT_EQ(monster.Frames, 0) << "an empty field that never had anyone sleeps";

  TChara& visitor = AddChara("visitor");
  Enter(visitor, field, 5, 5);
  // One frame with the visitor present.
  field.UpdateAll(false);
  visitor.SetFieldState(TFieldState::fsNone);
  // Of the 200 frames after the visitor left, only 150 run the monster: 1 + 150 = 151.
  for (int i = 0; i < 200; ++i) field.UpdateAll(false);
  EXPECT_EQ(monster.Frames, 1 + 150);
  // A warm-up pass runs the sleeping field once more: 152.
  field.UpdateAll(true);
  EXPECT_EQ(monster.Frames, 152) << "the warm-up runs a sleeping field";
}

}  // namespace
