/*
 * Implements the trigger conditions and actions. A condition answers CanFire each time it is
 * polled, and a trigger's Fire carries out its single action on the episode instance. The timer
 * and enter conditions keep state between polls, so each object counts only its own polls.
 */
#include "places/episode/episode_records.h"
#include "places/episode/trigger.h"

#include "places/episode/episode_instance.h"
#include "places/episode/spawner.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

bool TTimerCondition::CanFire() {
  // Each call that returns false uses up one tick. Made with 2, the calls give false, false, then
  // true.
  if (FTick == 0) return true;
  --FTick;
  return false;
}

bool TEnterCondition::CanFire() {
  // The latch stays set, so the condition keeps holding after everyone has left the rectangle.
  if (FCanFire) return true;
  for (const TChara* chara : FInstance.CharaList()) {
    TMapPoint p = chara->Point();
    // The bounds are inclusive. With min (19,46) and max (23,55), a character standing at (23,55)
    // counts.
    if (p.X >= FMinPoint.X && p.X <= FMaxPoint.X && p.Y >= FMinPoint.Y && p.Y <= FMaxPoint.Y) {
      FCanFire = true;
      break;
    }
  }
  return FCanFire;
}

TSpawnTrigger::TSpawnTrigger(std::shared_ptr<ITriggerCondition> condition, TEpisodeInstance& instance,
                             std::shared_ptr<TSpawner> spawner)
    : TTrigger(std::move(condition)), FInstance(instance), FSpawner(std::move(spawner)) {}

// This only appends the spawner as an event; its monsters appear on later updates.
void TSpawnTrigger::Fire() { FInstance.AddEvent(FSpawner); }

void TResultTrigger::Fire() {
  // A team count of exactly 1 takes the one-team form. Any other count, 0 included, takes the race
  // form with points and rankings.
  if (FInstance.RoomInfo().TeamCount == 1) {
    FInstance.SendPacket(MakePacket<TMsgGameEpisodeResultNtf>(EpisodeResultOf(FInstance)));
  } else {
    FInstance.SendPacket(MakePacket<TMsgGameRaceEpisodeResultNtf>(
        uint16_t(FInstance.RoomInfo().TeamCount), FInstance.TeamPoints, FInstance.TeamRankings,
        RaceResultOf(FInstance)));
  }
}

void TGotoSchoolTrigger::Fire() {
  if (!FInstance.Env().SendToSchool) return;
  // A copy: sending may end a connection, and leaving changes the list.
  std::vector<TChara*> charas = FInstance.CharaList();
  for (TChara* chara : charas)
    if (FInstance.Contains(*chara)) FInstance.Env().SendToSchool(*chara);
}

void TSendPacketTrigger::Fire() { FInstance.SendPacket(FPacket); }
