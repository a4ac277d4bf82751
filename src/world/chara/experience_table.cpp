/*
 * Builds the character and weapon-skill experience tables once, on the first look-up, from a few
 * fixed entries with geometric steps between them. Look-ups outside a table's level range give 0.
 */
#include "world/chara/experience_table.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A table fixed at some levels; the levels between two fixed ones grow geometrically from one
// to the next, so every entry lies between the fixed entries that enclose it.
template <size_t N>
std::array<int32_t, N + 1> Interpolate(const std::vector<std::pair<int, double>>& fixed) {
  // Index 0 is below the first fixed level and stays 0. Fixed levels must rise and their values
  // must be non-zero, since each step divides by both.
  std::array<int32_t, N + 1> table{};
  for (size_t k = 0; k + 1 < fixed.size(); ++k) {
    auto [l0, v0] = fixed[k];
    auto [l1, v1] = fixed[k + 1];
    for (int l = l0; l <= l1; ++l) {
      // For example, between level 10 (78) and level 20 (305), level 15 has t 0.5 and gets 78
      // times the square root of 305/78, about 154. A shared end level is written twice with the
      // same value.
      double t = double(l - l0) / double(l1 - l0);
      table[l] = int32_t(std::llround(v0 * std::pow(v1 / v0, t)));
    }
  }
  return table;
}

const std::array<int32_t, 301>& Levels() {
  static const auto table = Interpolate<300>({{1, 8},         {2, 12},         {3, 16},
                                             {4, 22},        {5, 28},         {6, 35},
                                             {7, 44},        {8, 54},         {9, 65},
                                             {10, 78},       {20, 305},       {50, 7827},
                                             {100, 335338},  {150, 3531952},  {200, 19037860},
                                             {250, 59942424}, {300, 138490189}});
  return table;
}

const std::array<int32_t, 201>& DexLevels() {
  static const auto table = Interpolate<200>({{1, 20},        {2, 30},         {3, 30},
                                             {4, 50},        {5, 70},         {6, 80},
                                             {7, 100},       {8, 120},        {9, 150},
                                             {10, 180},      {20, 690},       {50, 17610},
                                             {100, 750472},  {150, 7937560},  {199, 41652550},
                                             {200, 2147483640}});
  return table;
}

}  // namespace

int32_t LevelExpTable(int level) { return level >= 1 && level <= 300 ? Levels()[level] : 0; }

int32_t DexExpTable(int dexLevel) {
  return dexLevel >= 1 && dexLevel <= 200 ? DexLevels()[dexLevel] : 0;
}
