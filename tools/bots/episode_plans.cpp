#include "episode_plans.h"

namespace {

using K = TStepKind;
constexpr int32_t kWarpGateOpened = 10;  // trigger action kind

const TPlanStep kFight{K::Fight, "fight"};

const std::vector<TEpisodePlan>& Plans() {
  static const std::vector<TEpisodePlan> plans = {
      // The library: the librarian's two dialogs let the ghosts loose all over the reading room.
      {41, 106, {{106, "EP_TOSHOKAN"}}, {kFight}, {{28, 38}, {52, 41}, {66, 39}, {40, 30}, {36, 45}}, {}},
      // The school building: the officer opens the stairs, the president upstairs calls up the
      // dust and the models, and thanks the party after the last.
      {44,
       109,
       {{109, "EP_KOSHA1F"}, {110, "EP_KOSHA2F"}},
       {{K::Talk, "talk to the officer", true, 100},
        {K::AwaitTrigger, "wait for the stairs", false, kWarpGateOpened},
        {K::Warp, "take the stairs", false, 1},
        {K::Talk, "talk to the council member", true, 101},
        kFight},
       {{60, 40}, {64, 34}, {68, 46}, {51, 38}, {57, 26}, {55, 51}},
       {}},
      // The gym: along the passages into the hall, where the balls come without end.
      {61, 163, {{163, "EP_TAIIKUKAN"}}, {kFight}, {{58, 38}, {55, 33}, {62, 33}, {54, 44}, {66, 44}}, {}},
      // The schoolyard match: two teams, each member against the other side's.
      {69, 173, {{173, "EP_KOUTEI"}}, {kFight}, {{49, 49}}, {}, true},
      // The staff room: a box pushed onto its mark, a bundle carried off the shelf, then piles
      // broken along the way, each letting more loose, the last without end.
      {80,
       188,
       {{188, "EP_SHOKUINSHITSU"}},
       {{K::Walk, "walk below the box", true, 0, {21, 58}},
        {K::Push, "push the box onto its mark", true, 228},
        {K::Walk, "walk to the shelf", true, 0, {21, 45}},
        {K::TakeUp, "take up the bundle", true, 235},
        kFight},
       {{21, 50}, {27, 36}, {33, 37}, {31, 42}, {40, 44}},
       {{242, {27, 29}}, {254, {35, 34}}, {277, {31, 39}}}},
  };
  return plans;
}

}  // namespace

const TEpisodePlan* FindPlan(int32_t episodeID) {
  for (const TEpisodePlan& plan : Plans())
    if (plan.EpisodeID == episodeID) return &plan;
  return nullptr;
}

std::string PlannedEpisodes() {
  std::string list;
  for (const TEpisodePlan& plan : Plans()) list += (list.empty() ? "" : ", ") + std::to_string(plan.EpisodeID);
  return list;
}
