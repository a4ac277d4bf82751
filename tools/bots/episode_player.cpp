/*
 * Drives one party member through its episode plan, one turn at a time. Each Turn first drains the
 * received frames into the TEpisodeSight and answers dialogs, then handles a fall or the result.
 * Otherwise it runs the current plan step through Act, or, on the fight step, through KeepAway and
 * Fight. Every move goes through WalkTowards and Hop, which report a cell and set FNextMove and
 * FNextAction from the distance run; Strike sets FNextAction from the combo position. Begin must
 * run before Turn, Finished or Map, since they read FSight without a check.
 */
#include "episode_player.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "client/episode_strikes.h"
#include "client/room_client.h"
#include "map_route.h"
#include "protocol/message_ids.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"

using namespace client;

namespace {
using namespace std::chrono_literals;

constexpr int kReach = 10;  // cells: what the bots strike at; the server takes a little more
// A player's pace: combo steps a few hundred ms apart and a breath after the third, a run of
// about ten cells a second, a look around at each patrol point, a moment on the floor.
constexpr auto kComboGap = 300ms, kComboRest = 800ms;
// Hop waits this long per cell of Chebyshev distance, so a full eight-cell hop holds the next move
// for 800 ms.
constexpr auto kPerCell = 100ms;
constexpr auto kLookAround = 600ms;
constexpr auto kAfterTalk = 500ms;
constexpr auto kReviveDelay = 1500ms, kReviveRetry = 3000ms;
// FCombo cycles 0, 1, 2: the strikes that leave it at 1 and 2 wait kComboGap, and the one that
// wraps it to 0 waits kComboRest, giving 300, 300, 800 ms.
constexpr uint8_t kComboSteps = 3;
// Monsters strike only from the next cell: the bots keep their distance, strike from within
// reach, and step away from a monster this close.
constexpr int kNearMonster = 7, kNearRival = 7, kNearPile = 6;
// KeepAway hops away only when some monster is this near, but weighs every monster within 2 *
// kReach (20 cells) when choosing where to go.
constexpr int kTooClose = 3;
// The answer code an object request must carry; any other code makes Act throw.
constexpr int32_t kOK = 1;
}  // namespace

// FPatrol starts at the member's index, so member i heads first for patrol cell i modulo the
// patrol's size. Every map of the plan is looked up here, so a missing map code throws before the
// episode begins.
TEpisodePlayer::TEpisodePlayer(TWorldClient& world, const TEpisodePlan& plan, const TMapDB& maps, bool leader,
                               int index, uint8_t team)
    : FWorld(world), FPlan(plan), FLeader(leader), FTeam(team), FPatrol(size_t(index)) {
  for (const TFieldMap& field : plan.Maps) {
    const TMapData* map = maps.GetMap(field.MapCode);
    if (!map) throw std::runtime_error(std::string("no map ") + field.MapCode + " in the root's map database");
    FMaps[field.FieldID] = map;
  }
}

// The sight starts on the plan's start field at the client's current position, then takes in the
// frames the entry brought.
void TEpisodePlayer::Begin(const std::vector<TFrame>& entryFrames) {
  FSight = std::make_unique<TEpisodeSight>(FWorld.CharaID(), FPlan.StartFieldID, FWorld.Position());
  FSight->NoteAll(entryFrames);
}

// Looked up by the sight's current field, which changes with each warp; a field outside the plan's
// maps throws.
const TMapData& TEpisodePlayer::Map() const {
  auto it = FMaps.find(FSight->FieldID);
  if (it == FMaps.end()) throw std::runtime_error("on a field of no known map: " + std::to_string(FSight->FieldID));
  return *it->second;
}

// The index is clamped to the last step, so a name is always returned whatever FStep holds.
const char* TEpisodePlayer::StepName() const {
  if (FSight && (FSight->Result || FSight->RaceResult)) return "go back after the result";
  return FPlan.Steps[std::min(FStep, FPlan.Steps.size() - 1)].Name;
}

// A plain result is enough, but a race result also needs the go-back notice; a dead player is
// never finished.
bool TEpisodePlayer::Finished() const {
  return (FSight->Result || (FSight->RaceResult && FSight->GoBack)) && !FSight->Dead;
}

void TEpisodePlayer::Pump() {
  // Receives with no wait, so the loop drains only what is already queued and then returns.
  while (auto frame = FWorld.Attraction.Receive(0ms)) {
    FSight->Note(*frame);
    // The next field is loaded at once.
    if (frame->ID == idTMsgGameWarpAns) FWorld.Attraction.Send(TMsgGameWarpDoneReq());
  }
}

void TEpisodePlayer::Turn(const std::vector<const TEpisodePlayer*>& others, TClock::time_point now) {
  Pump();
  // Each shown dialog is answered with selection 0.
  for (const TShownDialog& dialog : FSight->TakeDialogs())
    FWorld.Attraction.Send(TMsgGameNpcDialogSelectReq(dialog.DialogID, 0));
  if (FSight->Dead) {
    // The first dead turn schedules the revive 1.5 s ahead; after that the request is repeated
    // every 3 s until the sight no longer shows the player dead.
    if (FReviveAt == TClock::time_point{}) FReviveAt = now + kReviveDelay;
    if (now < FReviveAt) return;
    FWorld.Attraction.Send(TMsgGameRevivalChar119Req());
    FReviveAt = now + kReviveRetry;
    return;
  }
  // Cleared once standing, so the next fall waits the full delay again.
  FReviveAt = {};
  if (FSight->Result || FSight->RaceResult) {
    // The done request for a race result is sent only once; after any result the player does
    // nothing more in Turn.
    if (FSight->RaceResult && !FResultDoneSent) {
      FWorld.Attraction.Send(TMsgGameRaceEpisodeResultDoneReq());
      FResultDoneSent = true;
    }
    return;
  }
  const TPlanStep& step = FPlan.Steps[FStep];
  // Keeping away is gated by FNextMove alone, not FNextAction, so a member can step away during a
  // combo pause.
  if (step.Kind == TStepKind::Fight && now >= FNextMove && KeepAway(now)) return;
  if (now < FNextAction) return;
  if (step.Kind == TStepKind::Fight) return Fight(others, now);
  // A non-leader counts a leader-only step as done at once, without acting.
  if ((step.LeaderOnly && !FLeader) || Act(step, now)) {
    ++FStep;
    // Reset so the next step sends its own request.
    FStepBegun = false;
  }
}

bool TEpisodePlayer::Act(const TPlanStep& step, TClock::time_point now) {
  // Records the count the step waits to see grow past, taken just as the request goes out.
  auto begin = [&](const TKelPacket& request, size_t mark) {
    FWorld.Attraction.Send(request);
    FStepMark = mark;
    FStepBegun = true;
  };
  switch (step.Kind) {
    // Done at once; the only wait is 500 ms before the next action.
    case TStepKind::Talk:
      FWorld.Attraction.Send(TMsgGameNpcTalkReq(step.ID));
      FNextAction = now + kAfterTalk;
      return true;
    case TStepKind::AwaitTrigger:
      // Polled each turn until the sight has seen a trigger action of this kind.
      return FSight->Saw(step.ID);
    case TStepKind::Warp:
      // Sends the warp once, then is done when the sight's warp count exceeds the count at
      // sending.
      if (!FStepBegun) begin(TMsgGameWarpReq(uint8_t(step.ID)), size_t(FSight->Warps));
      return size_t(FSight->Warps) > FStepMark;
    case TStepKind::Walk:
      return WalkTowards(step.Cell, 0, now, true);
    case TStepKind::Push:
    case TStepKind::TakeUp: {
      if (!FStepBegun) {
        // Sends once and reports not done; later turns wait for an object answer beyond the mark,
        // and the latest must name this object with kOK or the step throws.
        if (step.Kind == TStepKind::Push) begin(TMsgGamePushObjectReq(step.ID), FSight->ObjectAnswers.size());
        else begin(TMsgGameTakeUpObjectReq(step.ID), FSight->ObjectAnswers.size());
        return false;
      }
      if (FSight->ObjectAnswers.size() <= FStepMark) return false;
      const TObjectAnswer& answer = FSight->ObjectAnswers.back();
      if (answer.ObjectID != step.ID || answer.RC != kOK) throw std::runtime_error(std::string(step.Name) + ": refused");
      return true;
    }
    // Turn handles the fight itself and never calls Act for it.
    case TStepKind::Fight:
      return false;
  }
  return false;
}

bool TEpisodePlayer::WalkTowards(TMapPoint cell, int near, TClock::time_point now, bool mustReach) {
  TMapPoint from = FSight->Position;
  std::optional<TMapPoint> hop = NextHop(Map(), from, cell, near);
  // Unless `mustReach`, an unreachable goal reads as arrived, so callers move on instead of
  // stalling.
  if (!hop) {
    if (mustReach)
      throw std::runtime_error("no way from (" + std::to_string(from.X) + ", " + std::to_string(from.Y) + ") to (" +
                               std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")");
    return true;
  }
  // NextHop returns `from` itself once within `near`.
  if (hop->X == from.X && hop->Y == from.Y) return true;
  Hop(*hop, now);
  return false;
}

void TEpisodePlayer::Hop(TMapPoint to, TClock::time_point now) {
  TMapPoint from = FSight->Position;
  FWorld.Attraction.Send(TMsgGameSetPosReq(to));
  // The sight's position is set before any answer, so the next route starts from the reported
  // cell.
  FSight->Position = to;
  FNextMove = now + kPerCell * CellDistance(from, to);
  // The max keeps a longer combo pause already pending.
  FNextAction = std::max(FNextAction, FNextMove);
}

bool TEpisodePlayer::KeepAway(TClock::time_point now) {
  // In a match, players fight rather than back away.
  if (FPlan.Rivals) return false;
  const TMapPoint me = FSight->Position;
  std::vector<TMapPoint> threats;
  bool tooClose = false;
  for (const auto& [id, at] : FSight->Monsters) {
    int d = CellDistance(me, at);
    tooClose = tooClose || d <= kTooClose;
    if (d <= 2 * kReach) threats.push_back(at);
  }
  if (!tooClose) return false;
  std::optional<TMapPoint> away = EscapeHop(Map(), me, threats);
  if (!away) return false;  // cornered: stands and fights
  Hop(*away, now);
  return true;
}

void TEpisodePlayer::Strike(const std::vector<TAttackTargetRec>& targets, TClock::time_point now) {
  std::vector<TFrame> all;
  // Answers are filtered to this character's, since the frames may carry other members' attack
  // answers too.
  std::vector<TFrame> frames = StrikeAt(FWorld, targets, all, FCombo);
  for (const TFrame& frame : frames) {
    FSight->Note(frame);
    if (frame.ID != idTMsgGameAttackAns) continue;
    TAttackResult answer = ReadAttackAns(frame);
    if (answer.CharaID != CharaID()) continue;
    // A monster refused is out of reach or gone: forgotten until the server tells of it again.
    for (const TAttackTargetRec& t : answer.Targets)
      if (t.AType == kTargetMonster && t.HitType == kInvalidHit) FSight->Monsters.erase(t.ID);
  }
  // The combo advances even when no answer of its own came.
  FCombo = uint8_t((FCombo + 1) % kComboSteps);
  FNextAction = now + (FCombo == 0 ? kComboRest : kComboGap);
}

void TEpisodePlayer::Fight(const std::vector<const TEpisodePlayer*>& others, TClock::time_point now) {
  const TMapPoint me = FSight->Position;
  std::vector<TAttackTargetRec> targets;
  std::optional<TMapPoint> goal;
  int near = 0;
  if (FPlan.Rivals) {
    int best = 0;
    for (const TEpisodePlayer* other : others) {
      // Only living members of the other team on the same field count; the nearest becomes the
      // goal.
      if (other->Team() == FTeam || other->Sight().Dead || other->Sight().FieldID != FSight->FieldID) continue;
      TMapPoint at = other->Sight().Position;
      int d = CellDistance(me, at);
      if (d <= kReach && targets.size() < kTargetsPerAttack)
        targets.push_back({kTargetChara, other->CharaID(), at.X, at.Y});
      if (!goal || d < best) goal = at, best = d, near = kNearRival;
    }
  } else {
    // The nearest monsters first, with a place kept for a pile within reach.
    std::vector<std::pair<int, int32_t>> byDistance;
    for (const auto& [id, at] : FSight->Monsters) byDistance.push_back({CellDistance(me, at), id});
    // Pairs sort by distance, ties by monster ID.
    std::sort(byDistance.begin(), byDistance.end());
    const TPile* pile = nullptr;
    // The first pile of the plan not yet gone, so piles are broken in the plan's order.
    for (const TPile& p : FPlan.Piles)
      if (!pile && !FSight->GoneObjects.count(p.ObjectID)) pile = &p;
    for (auto [d, id] : byDistance)
      if (d <= kReach && targets.size() + 1 < kTargetsPerAttack) {
        TMapPoint at = FSight->Monsters.at(id);
        targets.push_back({kTargetMonster, id, at.X, at.Y});
      }
    if (pile && CellDistance(me, pile->Cell) <= kReach)
      targets.push_back({kTargetEpisodeObject, pile->ObjectID, pile->Cell.X, pile->Cell.Y});
    // A known monster is preferred as the goal; the pile is sought only when none is known.
    if (!byDistance.empty()) goal = FSight->Monsters.at(byDistance.front().second), near = kNearMonster;
    else if (pile) goal = pile->Cell, near = kNearPile;
  }
  if (!targets.empty()) return Strike(targets, now);
  if (goal) {
    if (WalkTowards(*goal, near, now, false) && !FPlan.Rivals && !FSight->Monsters.empty()) {
      // No way to the nearest monster: forgotten, the next one is tried.
      FSight->Monsters.erase(std::min_element(FSight->Monsters.begin(), FSight->Monsters.end(),
                                              [&](const auto& a, const auto& b) {
                                                return CellDistance(me, a.second) < CellDistance(me, b.second);
                                              })->first);
    }
    return;
  }
  // Nothing known about: on along the patrol, a look around at each point.
  if (FPlan.Patrol.empty()) return;
  // The index wraps around the patrol; arriving, or finding no way, moves to the next point after
  // a 600 ms look.
  if (WalkTowards(FPlan.Patrol[FPatrol % FPlan.Patrol.size()], 0, now, false)) {
    ++FPatrol;
    FNextAction = now + kLookAround;
  }
}

// Without a go-back notice, the room client is asked to return to school. With one, its port must
// be the school's; the player then enters, loads the field and closes the episode connection.
void TEpisodePlayer::GoBack() {
  if (!FSight->GoBack) {
    TRoomClient(FWorld).ReturnToSchool();
    return;
  }
  if (FSight->GoBack->Port != FWorld.SchoolPort()) throw std::runtime_error("sent to another port than the school's");
  FWorld.EnterSchool();
  FWorld.LoadField();
  FWorld.Attraction.Close();
}
