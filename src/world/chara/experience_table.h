// The two fixed experience tables of the game: experience needed to leave a character level
// (1..300) and to leave a weapon-skill level (1..200). Constant; readable from any thread.
#pragma once

#include <cstdint>

// Experience needed to leave level (1..300); 0 outside.
int32_t LevelExpTable(int level);
// Experience needed to leave weapon-skill level (1..200); 0 outside. Level 200 is never left.
int32_t DexExpTable(int dexLevel);
