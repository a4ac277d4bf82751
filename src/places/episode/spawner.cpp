/*
 * Spawns one wave of episode monsters. Each Update counts frames and, on every kSpawnFrames-th
 * call, places one monster at the configured cell until the wave's count runs out. Every monster
 * is handed shared_from_this(), so the spawner must already be held by a shared_ptr before its
 * first spawn. When it is destroyed, it reports its settings to the instance unless Terminate ran
 * first.
 */
#include "places/episode/spawner.h"

#include "base/log.h"
#include "data/game_data.h"
#include "places/episode/episode_instance.h"
#include "places/episode/episode_monster.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"

// The frame argument lets a spawner start partway through its count. With frame 3, Update
// increments to 4, 5 and then 6, so the first monster comes on the 3rd call instead of the 6th.
TSpawner::TSpawner(TEpisodeInstance& instance, const TSpawnSettings& settings, int32_t frame)
    : FInstance(instance), FSettings(settings), FMonsterCount(settings.MonsterCount), FFrame(frame) {}

TSpawner::~TSpawner() {
  // A terminated spawner is not reported, so nothing follows its wave.
  if (!FTerminated) FInstance.SpawnerReleased(FSettings);
}

void TSpawner::Terminate() {
  FFinished = true;
  FTerminated = true;
}

void TSpawner::Update() {
  if (FFinished) return;
  if (FInstance.Cleared()) {
    FFinished = true;
    return;
  }
  if (++FFrame < kSpawnFrames) return;
  FFrame = 0;
  const TEpisodeMonsterData* data =
      FInstance.Env().Data ? FInstance.Env().Data->EpisodeMonsters.Find(FSettings.MonsterType) : nullptr;
  TField* field = FSettings.Field;
  // The cell must be non-negative and inside the field's map, and the field must belong to this
  // instance.
  bool placeable = field && FInstance.OwnsField(field) && FSettings.X >= 0 && FSettings.Y >= 0 &&
                   FSettings.X < field->MData().Width() && FSettings.Y < field->MData().Height();
  if (!data || !placeable || FMonsterCount <= 0) {
    // Stopped for good: a released spawner of an unknown type would otherwise start its next
    // wave at once, every frame.
    if (!data) LogErrorFormat("Episode: 未知のエピソードモンスター(%d)", FSettings.MonsterType);
    Terminate();
    return;
  }
  // The range check above keeps X and Y within the map before they are narrowed to uint16_t.
  auto monster = std::make_unique<TEpisodeMonster>(FInstance, *field, uint16_t(FSettings.X), uint16_t(FSettings.Y),
                                                   *data, shared_from_this());
  if (FSettings.ManualMaxHp > 0) monster->SetMaxHp(FSettings.ManualMaxHp);
  if (FSettings.ManualAtk > 0) monster->Atk = FSettings.ManualAtk;
  if (FSettings.MotionType > 0) monster->MotionType = FSettings.MotionType;
  TMonster& added = field->Add(std::move(monster));
  added.SendPacketToArea(MakePacket<TMsgGameMonSpawnNtf>(MonsterInfoOf(added)));
  // The wave ends after MonsterCount spawns. A count of 0 or less never spawns and terminates at
  // the first spawn frame.
  if (--FMonsterCount <= 0) FFinished = true;
}
