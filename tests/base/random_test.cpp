// The seedable random source: a seed fixes every draw, whatever the process or the library.
#include "base/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draws(uint32_t seed, int n, int count) {
  TRandom random(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(random.Below(n));
  return out;
}

TEST(Random, ASeedGivesTheSameDrawsInEveryProcess) {
  // Written down once: a change of engine or of the mapping to a range shows here.
  struct Case {
    uint32_t Seed;
    int N;
    std::vector<int> Expected;
  };
  for (const Case& c : {Case{1, 100, {45, 39, 24, 68, 63, 13, 91, 41}},
                        Case{42, 1000, {542, 67, 876, 414, 26, 335, 620, 924}},
                        Case{5489, 7, {1, 0, 1, 1, 2, 6, 2, 5}}}) {
    SCOPED_TRACE(c.Seed);
    EXPECT_EQ(Draws(c.Seed, c.N, 8), c.Expected);
  }
}

TEST(Random, DrawsStayInTheirRangeAndEmptyRangesGiveTheirStart) {
  TRandom random(7);
  for (int i = 0; i < 1000; ++i) {
    int below = random.Below(3);
    EXPECT_TRUE(below >= 0 && below < 3) << below;
    int range = random.Range(-8, 8);
    EXPECT_TRUE(range >= -8 && range < 8) << range;
  }
  EXPECT_EQ(random.Below(0), 0);
  EXPECT_EQ(random.Below(-5), 0);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, -2), 4);
  EXPECT_EQ(TRandom(1).Below(1), 0);
}

}  // namespace
