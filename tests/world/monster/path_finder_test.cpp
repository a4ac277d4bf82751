/*
 * Drives SearchPath over small drawn maps and checks the exact steps it returns, then tests the
 * priority queue on its own: its equal-cost order, its empty pop and its refusal at capacity. A
 * search takes the map, whether the goal cell is walkable, reusable grids and a queue, the start
 * and the goal, and it fills a path that stores the first step last. Steps therefore walks the
 * path backwards. Further tests check that a walled-in goal on a large map ends with no path, and
 * that the indexed and linear queue modes find the same paths on random maps.
 */
#include "world/monster/path_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/map_data.h"

namespace {
// A map drawn as rows: '#' blocked, anything else walkable; 'S' start, 'G' goal.
struct TDrawnMap {
  TMapData Map;
  TMapPoint Start, Goal;
};

// The width comes from the first row, so every row must be as long as it. S and G are walkable
// cells like '.', and a map without them leaves Start or Goal default-built.
TDrawnMap Draw(const std::vector<std::string>& rows) {
  TDrawnMap m;
  m.Map.SetSize(int(rows[0].size()), int(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      char c = rows[y][x];
      m.Map.SetCell(int(x), int(y), c != '#');
      if (c == 'S') m.Start = {uint16_t(x), uint16_t(y)};
      if (c == 'G') m.Goal = {uint16_t(x), uint16_t(y)};
    }
  }
  return m;
}

std::string Steps(const TPath& path) {
  std::string out;
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    out += "(" + std::to_string(it->X) + "," + std::to_string(it->Y) + ")";
  return out;
}
}  // namespace

TEST(PathFinderTest, FindsThePathsOfSmallMaps) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Rows;
    bool Found;
    std::string Steps;  // first step first
  } cases[] = {
      {"goal next to the start", {"SG.."}, true, "(1,0)"},
      {"straight corridor", {"S...G"}, true, "(1,0)(2,0)(3,0)(4,0)"},
      // (0, 1) and (1, 0) tie; (0, 1) is met first and keeps the top of the heap.
      {"around a diagonal wall", {"S...", ".#..", "..#.", "...G"}, true, "(0,1)(1,2)(2,3)(3,3)"},
      {"open diagonal", {"S...", "....", "....", "...G"}, true, "(1,1)(2,2)(3,3)"},
      {"between two blocks touching at a corner", {"S#", "#G"}, true, "(1,1)"},
      {"blocked start does not matter", {"#.G"}, true, "(1,0)(2,0)"},
      {"walled-off goal", {"S.#.", "..#G", "..#."}, false, ""},
      {"blocked goal", {"S.#"}, false, ""},
      // Equal estimates: (1,0) is added before (1,1) and is popped first, so the goal is found
      // from it.
      {"tie between straight and diagonal", {"S..", "..G"}, true, "(1,0)(2,1)"},
  };
  for (const TCase& c : cases) {
    TDrawnMap m = Draw(c.Rows);
    // This start is '#' and is never drawn as S, so both ends are set by hand.
    if (std::string(c.Name) == "blocked start does not matter") {
      m.Start = {0, 0};
      m.Goal = {2, 0};
    }
    // The goal is drawn as '#', so it is set by hand. CanMove then passes false and the search
    // finds nothing.
    if (std::string(c.Name) == "blocked goal") m.Goal = {2, 0};
    TPathGrids grids;
    TPathQueue queue;
    TPath path;
    bool found = SearchPath(m.Map, m.Map.CanMove(m.Goal.X, m.Goal.Y), grids, queue, m.Start, m.Goal, path);
    EXPECT_EQ(found, c.Found) << c.Name;
    EXPECT_EQ(Steps(path), c.Steps) << c.Name;
  }
}

TEST(PathFinderTest, HeapPopsTheRightChildOnEqualCostsAndRefusesBeyondCapacity) {
  TPathGrids grids;
  // The grids must be fitted and bound before the queue is used on its own.
  grids.Fit(8, 1);
  TPathQueue queue;
  queue.Bind(&grids);
  ASSERT_TRUE(queue.Add(0, 0, 1));
  ASSERT_TRUE(queue.Add(1, 0, 5));
  ASSERT_TRUE(queue.Add(2, 0, 5));
  ASSERT_TRUE(queue.Add(3, 0, 9));
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    uint16_t x, y;
    int32_t c;
    queue.Pop(x, y, c);
    order.push_back(x);
  }
  // Two cost-5 entries tie, and x 2, added later, comes out before x 1.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
  uint16_t x, y;
  int32_t c = 7;
  queue.Pop(x, y, c);
  EXPECT_EQ(c, 0) << "an empty heap answers cost 0";

  // Costs fall as entries are added, so every Add moves an entry upward. Once Capacity entries are
  // in, a further Add is refused and leaves the count unchanged.
  TPathQueue full(false);
  for (int i = 0; i < full.Capacity(); ++i) ASSERT_TRUE(full.Add(0, 0, 20000 - i));
  EXPECT_FALSE(full.Add(0, 0, 1));
  EXPECT_EQ(full.Count(), full.Capacity());
}

TEST(PathFinderTest, ExpansionBoundAnswersNoPath) {
  // A large open map whose goal is walled in: the search gives up after its expansions.
  TMapData map;
  map.SetSize(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) map.SetCell(x, y, true);
  // Only the eight neighbours of (250, 250) are blocked; the goal cell itself stays walkable, so
  // true is passed.
  for (int d = -1; d <= 1; ++d)
    for (int e = -1; e <= 1; ++e)
      if (d || e) map.SetCell(250 + d, 250 + e, false);
  TPathGrids grids;
  TPathQueue queue;
  TPath path;
  EXPECT_FALSE(SearchPath(map, true, grids, queue, {10, 10}, {250, 250}, path));
  EXPECT_TRUE(path.empty());
}

TEST(PathFinderTest, IndexedAndLinearUpdatesGiveTheSamePaths) {
  // Seed 7 makes the map and all 200 start and goal pairs the same on every run. About one cell in
  // four is blocked.
  std::mt19937 random(7);
  TMapData map;
  map.SetSize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) map.SetCell(x, y, random() % 4 != 0);
  // Each queue gets its own grids, so neither search sees state left by the other.
  TPathGrids g1, g2;
  TPathQueue indexed(true), linear(false);
  for (int i = 0; i < 200; ++i) {
    TMapPoint s{uint16_t(random() % 64), uint16_t(random() % 64)};
    TMapPoint g{uint16_t(random() % 64), uint16_t(random() % 64)};
    TPath p1, p2;
    bool f1 = SearchPath(map, map.CanMove(g.X, g.Y), g1, indexed, s, g, p1);
    bool f2 = SearchPath(map, map.CanMove(g.X, g.Y), g2, linear, s, g, p2);
    ASSERT_EQ(f1, f2) << i;
    ASSERT_EQ(Steps(p1), Steps(p2)) << i;
  }
}
