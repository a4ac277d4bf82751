// TEpisodePlayer: one member of an episode party playing the episode it entered, as a player
// would: it answers every dialog shown with its one answer, takes the plan's steps (talks,
// warps, walks in hops over free floor, pushes, carries), then fights with attack requests
// paced like a player's combo — the monsters within reach, the piles of the plan, or the other
// team — moving towards them when none is in reach and away from monsters come next to it
// (they strike only from the next cell), and revives when it falls, until the episode's
// result; then it goes back to the school service.
// Owned by its party; used from the party's thread. Every request the server fails to answer as
// expected throws.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/episode_sight.h"
#include "client/world_client.h"
#include "data/map_db.h"
#include "episode_plans.h"

class TEpisodePlayer {
 public:
  using TClock = std::chrono::steady_clock;

  // `team` is the room's team (0 the first); the leader takes the plan's leader-only steps.
  TEpisodePlayer(client::TWorldClient& world, const TEpisodePlan& plan, const TMapDB& maps, bool leader, int index,
                 uint8_t team);

  // Takes in what the entry into the episode's field brought (its frames, the start cell).
  void Begin(const std::vector<TFrame>& entryFrames);
  // Reads what has come, answers dialogs, and takes the next action once its time has come.
  // `others` are the rest of the party (the other team's are the rivals of a match).
  void Turn(const std::vector<const TEpisodePlayer*>& others, TClock::time_point now);
  // The result has come and the player stands, ready to go back.
  bool Finished() const;
  // Back to the school service, the town loaded.
  void GoBack();

  const char* StepName() const;
  const client::TEpisodeSight& Sight() const { return *FSight; }
  int32_t CharaID() const { return FWorld.CharaID(); }
  uint8_t Team() const { return FTeam; }
  bool Leader() const { return FLeader; }

 private:
  void Pump();
  // True once the step is done.
  bool Act(const TPlanStep& step, TClock::time_point now);
  void Fight(const std::vector<const TEpisodePlayer*>& others, TClock::time_point now);
  // One hop towards the cell (to within `near`); true when already there. Throws when no way
  // leads there and `mustReach`, else answers true.
  bool WalkTowards(TMapPoint cell, int near, TClock::time_point now, bool mustReach);
  // Reports the next cell, and waits as long as a run there takes.
  void Hop(TMapPoint to, TClock::time_point now);
  // A hop away from monsters come too close, when one leads farther from them; true if taken.
  bool KeepAway(TClock::time_point now);
  void Strike(const std::vector<TAttackTargetRec>& targets, TClock::time_point now);
  const TMapData& Map() const;

  client::TWorldClient& FWorld;
  const TEpisodePlan& FPlan;
  std::map<int32_t, const TMapData*> FMaps;
  bool FLeader;
  uint8_t FTeam;
  std::unique_ptr<client::TEpisodeSight> FSight;
  size_t FStep = 0;
  bool FStepBegun = false;
  size_t FStepMark = 0;  // what the step waits to grow (warps, object answers)
  size_t FPatrol;
  uint8_t FCombo = 0;
  TClock::time_point FNextAction{};  // the next strike or step
  TClock::time_point FNextMove{};
  TClock::time_point FReviveAt{};
  bool FResultDoneSent = false;
};
