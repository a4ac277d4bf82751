// TEpisodePlan: how a party plays each episode of the sample world, as data: the maps of its
// fields, the steps every member (or only the party's leader) takes before the fight (talks,
// waits, warps, walks, pushes, carries), and what the fight is about: monsters found along a
// patrol, piles to break, or the other team. Read-only tables; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/points.h"

enum class TStepKind {
  Talk,          // asks NPC `ID` to talk
  AwaitTrigger,  // waits for a trigger action of kind `ID` (a warp gate opening, say)
  Warp,          // takes warp gate `ID` and loads the field it leads to
  Walk,          // walks to `Cell`
  Push,          // pushes object `ID` one cell away from the player
  TakeUp,        // takes up object `ID`
  Fight,         // fights until the episode's result
};

struct TPlanStep {
  TStepKind Kind;
  const char* Name;  // for the error lines of a round stuck there
  bool LeaderOnly = false;
  int32_t ID = 0;
  TMapPoint Cell{};
};

struct TFieldMap {
  int32_t FieldID;
  const char* MapCode;
};

// A destructible object whose breaking lets monsters loose; it is struck from within reach.
struct TPile {
  int32_t ObjectID;
  TMapPoint Cell;
};

struct TEpisodePlan {
  int32_t EpisodeID;
  int32_t StartFieldID;
  std::vector<TFieldMap> Maps;
  std::vector<TPlanStep> Steps;  // the last is the fight
  // Where the members look for monsters when they know of none; member i starts at cell i.
  std::vector<TMapPoint> Patrol;
  std::vector<TPile> Piles;
  // The members fight the other team's instead of monsters.
  bool Rivals = false;
};

// The plan of the episode, null when there is none.
const TEpisodePlan* FindPlan(int32_t episodeID);
// The episodes with a plan, for the help text and errors.
std::string PlannedEpisodes();
