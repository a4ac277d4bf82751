/*
 * Runs the gym episode on one field. Each arriving character gets music and the teacher's dialog
 * 1. The first answer to it arms 11 spawners, each of which starts once a character enters its
 * rectangle. Each death counts monsterCount down from 150; the last one clears the episode and
 * queues the teacher's dialog 2, whose answer queues the clear and the result.
 */
#include "places/episodes/episode61.h"

#include "places/episode/episode_cues.h"
#include "places/episode/episode_steps.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/field/field.h"

namespace {
struct TArmedSpawn {
  uint16_t MinX, MaxX, MinY, MaxY;  // the rectangle whose entry sets the spawner off
  int32_t X, Y;                     // where the balls come from
  // This is passed as RepeatCount: 1 gives a single wave, and -1 gives waves without end.
  int32_t Repeat;
};

// Six single waves along the west and north passages, then the hall's five endless ones.
constexpr TArmedSpawn kSpawns[] = {
    {19, 23, 46, 55, 20, 46, 1},  {19, 23, 40, 49, 20, 40, 1},  {19, 23, 36, 45, 20, 36, 1},
    {22, 31, 29, 34, 31, 32, 1},  {29, 38, 29, 34, 38, 31, 1},  {36, 45, 29, 34, 45, 33, 1},
    {49, 70, 20, 50, 53, 30, -1}, {49, 70, 20, 50, 59, 30, -1}, {49, 70, 20, 50, 59, 35, -1},
    {49, 70, 20, 50, 54, 36, -1}, {49, 70, 20, 50, 74, 46, -1}};
}  // namespace

void TEpisode61::OnEpisodeInstanceCreated() { AddField(kFieldID); }

TEpisodeStartPos TEpisode61::GetEpisodeStartPos(TChara&) { return {kFieldID, 21, 52}; }

void TEpisode61::OnFieldInfoDone(TChara& chara) {
  chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(700, 5));
  DialogTo(*this, chara, kNpcID, 1);
}

void TEpisode61::OnDialogSelected(TChara& chara, int32_t dialogID, int32_t, int32_t) {
  if (dialogID == 1) {
    chara.SendPacket(ClosePacket(kNpcID));
    chara.SendPacket(ObjectivePacket(*this, "objective"));
    // Every answering character gets the close and the objective, but only the first answer arms
    // the spawners.
    if (HasFlag("monsterSpawned")) return;
    TField* field = EpisodeFieldOf(*this, &chara, kFieldID);
    // Without a field the flag stays unset, so a later answer can still arm the spawners.
    if (!field) return;
    SetFlag("monsterSpawned", 1);
    for (const TArmedSpawn& s : kSpawns)
      AddMonster(std::make_shared<TEnterCondition>(*this, TMapPoint{s.MinX, s.MinY}, TMapPoint{s.MaxX, s.MaxY}),
                 kMonsterType, kWaveSize, s.X, s.Y, *field, s.Repeat);
    // The six single waves of 5 give 30 balls, so the remaining 120 of the 150 come from the
    // hall's endless spawners.
    SetFlag("monsterCount", kMonsterCount);
  } else if (dialogID == 2 && !HasFlag("hideClearDialog")) {
    SetFlag("hideClearDialog", 1);
    QueuePacket(*this, ClosePacket(kNpcID), 0);
    CalcEpisodeResult();
    QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeClear(), 0);
    QueueResult(*this, 90);
  }
}

void TEpisode61::OnMonsterDied(TMonster&) {
  if (Cleared()) return;
  SetFlag("monsterCount", GetFlag("monsterCount") - 1);
  if (GetFlag("monsterCount") > 0) return;
  SetCleared(true);
  ClearMonsters();
  // The teacher's thanks goes out after a delay of 30; answering it ends the episode.
  QueueDialog(*this, kNpcID, 2, 30);
}
