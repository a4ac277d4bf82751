/*
 * Sets up and runs the staff-room episode on field 188. On creation it places every row of
 * kObjects and starts the "monsterCount" flag; the NPC dialog then unlocks the objective. Pushing
 * a box onto a mark, picking up certain bundles or breaking certain piles maps the object's ID to
 * a named spawn group. RunSpawnGroup uses an instance flag of the same name, so each group spawns
 * at most once, whichever object reaches it first. Each monster death lowers the counter, and at
 * zero the episode is cleared and its result queued.
 */
#include "places/episodes/episode80.h"

#include <algorithm>
#include <vector>

#include "places/episode/episode_cues.h"
#include "places/episode/episode_object_actions.h"
#include "places/episode/episode_steps.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"

namespace {
// Passed as the has-action argument for every placed object.
constexpr int32_t kHasAction = 1;
// The action-type values of the rows; only the destructible rows carry HP.
constexpr int32_t kTakeable = 96, kPushable = 128, kDestructible = 512;

// One placed object: ID is what the push, take-up and destroy handlers match on, and HP goes twice
// into AddEpisodeObj.
struct TObjectRow {
  int32_t ID, Shell;
  float X, Y;
  int32_t ActionType, HasHP, HP;
};

// The room's objects in the order they are placed: piles to break, boxes to push, bundles to carry.
const TObjectRow kObjects[] = {
    {225, 115, 19.0f, 57.0f, kDestructible, 1, 5},  {226, 115, 23.0f, 57.0f, kDestructible, 1, 5},
    {227, 116, 20.0f, 57.0f, kPushable, 0, 0},      {228, 116, 21.0f, 57.0f, kPushable, 0, 0},
    {229, 116, 22.0f, 57.0f, kPushable, 0, 0},      {230, 115, 19.0f, 56.0f, kDestructible, 1, 5},
    {235, 117, 19.5f, 43.5f, kTakeable, 0, 0},      {236, 118, 19.8f, 43.9f, kTakeable, 0, 0},
    {240, 118, 22.0f, 44.0f, kTakeable, 0, 0},      {241, 117, 23.9f, 43.7f, kTakeable, 0, 0},
    {237, 117, 20.9f, 44.0f, kTakeable, 0, 0},      {242, 115, 27.0f, 28.8f, kDestructible, 1, 5},
    {244, 115, 27.0f, 29.9f, kDestructible, 1, 5},  {245, 115, 27.0f, 30.95f, kDestructible, 1, 5},
    {246, 115, 27.0f, 32.0f, kDestructible, 1, 5},  {247, 115, 27.0f, 34.2f, kDestructible, 1, 5},
    {248, 115, 27.0f, 33.1f, kDestructible, 1, 5},  {254, 115, 35.0f, 34.0f, kDestructible, 1, 5},
    {255, 115, 37.0f, 34.0f, kDestructible, 1, 5},  {257, 116, 36.0f, 34.0f, kPushable, 0, 0},
    {271, 117, 45.0f, 48.1f, kTakeable, 0, 0},      {272, 117, 45.0f, 47.3f, kTakeable, 0, 0},
    {231, 115, 23.0f, 56.0f, kDestructible, 1, 5},  {276, 115, 32.0f, 40.0f, kDestructible, 1, 10},
    {277, 115, 31.0f, 39.0f, kDestructible, 1, 10}, {278, 115, 31.0f, 41.0f, kDestructible, 1, 10},
    {279, 115, 33.0f, 40.0f, kDestructible, 1, 10}, {280, 115, 34.0f, 39.0f, kDestructible, 1, 10},
    {281, 115, 34.0f, 41.0f, kDestructible, 1, 10}};

// The marks a pushed box is cleared away on.
constexpr std::pair<int32_t, int32_t> kTargetCells[] = {{20, 56}, {21, 56}, {22, 56}, {36, 37}};

// One batch of AddMonster calls: one call per entry of Cells, each getting Count and Repeat
// unchanged (spawn6 passes -1 as it stands).
struct TSpawnRun {
  int32_t Count, Repeat;
  std::vector<std::pair<int32_t, int32_t>> Cells;  // a cell listed twice gets two spawners
};

// Linear scan of a table built on the first call; an unknown name gives null, which RunSpawnGroup
// treats as nothing to spawn. Example: "spawn2" gives two runs, five cells at count 2 and four at
// count 1, so nine AddMonster calls.
const std::vector<TSpawnRun>* SpawnGroup(const std::string& name) {
  static const std::vector<std::pair<std::string, std::vector<TSpawnRun>>> groups = {
      {"spawn1", {{2, 1, {{20, 46}, {20, 52}, {22, 46}, {22, 53}}}}},
      {"spawn2",
       {{2, 1, {{22, 31}, {24, 33}, {19, 40}, {22, 40}, {19, 40}}}, {1, 1, {{20, 46}, {20, 52}, {22, 46}, {22, 53}}}}},
      {"spawn3", {{2, 2, {{36, 31}, {34, 32}, {38, 33}}}, {1, 1, {{22, 31}, {24, 33}, {19, 40}, {22, 40}, {19, 40}}}}},
      {"spawn4", {{2, 2, {{38, 38}, {46, 38}, {48, 40}, {46, 44}, {47, 47}, {38, 38}}}}},
      {"spawn5", {{2, 2, {{40, 46}, {34, 40}, {35, 43}}}}},
      {"spawn6", {{2, -1, {{26, 37}, {26, 47}, {27, 43}, {30, 38}, {30, 44}, {30, 48}, {34, 40}}}}},
  };
  for (const auto& [key, runs] : groups)
    if (key == name) return &runs;
  return nullptr;
}

bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

// The objects are placed only when AddField returns a field, but the counter is set regardless,
// starting at kMonsterCount (110).
void TEpisode80::OnEpisodeInstanceCreated() {
  if (TField* field = AddField(kFieldID))
    for (const TObjectRow& o : kObjects)
      field->AddEpisodeObj(o.X, o.Y, o.ID, o.Shell, kHasAction, o.ActionType, 0, o.HasHP, o.HP, o.HP, 0, 0, false);
  SetFlag("monsterCount", kMonsterCount);
}

// Every character starts at cell (21, 62) of field 188, whoever they are.
TEpisodeStartPos TEpisode80::GetEpisodeStartPos(TChara&) { return {kFieldID, 21, 62}; }

// Until the dialog flag is set, each arrival gets dialog 1; after it, the objective goes only to a
// character whose EpisodeStart is false.
void TEpisode80::OnFieldInfoDone(TChara& chara) {
  chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(801, 34));
  if (HasFlag("npcTalkField188Message1")) {
    if (!chara.EpisodeStart) chara.SendPacket(ObjectivePacket(*this, "objective"));
  } else {
    DialogTo(*this, chara, kNpcID, 1);
  }
}

// Only the first selection of dialog 1 on a field of this instance acts. The flag makes later
// selections and arrivals skip the dialog, and the close goes to the whole field, so others who
// have it open see it shut.
void TEpisode80::OnDialogSelected(TChara& chara, int32_t dialogID, int32_t, int32_t) {
  if (dialogID != 1 || HasFlag("npcTalkField188Message1") || !chara.Field || !OwnsField(chara.Field)) return;
  SetFlag("npcTalkField188Message1", 1);
  TField& field = *chara.Field;
  field.SendPacketToAll(ClosePacket(kNpcID), nullptr);
  field.SendPacketToAll(ObjectivePacket(*this, "objective"), nullptr);
  field.SendPacketToAll(TMsgGameTriggerActionNtf::CreateBGM(801, 34), nullptr);
}

// A box that does not stand on a mark does nothing. The ID is copied before ReserveDelete, and the
// spawn checks use that copy. Example: box 228 pushed to (21, 56) is erased, then spawn1 runs
// unless pile 230 or 231 has already started it.
void TEpisode80::OnPushObject(TChara& chara, TEpisodeObject& object) {
  std::pair<int32_t, int32_t> cell{object.CellX(), object.CellY()};
  if (std::find(std::begin(kTargetCells), std::end(kTargetCells), cell) == std::end(kTargetCells)) return;
  TField* field = object.Field;
  if (!field) return;
  int32_t id = object.ObjectID;
  field->SendPacketToAll(MakePacket<TMsgGameEraseObjectNtf>(id), nullptr);
  field->SendPacketToAll(TMsgGameTriggerActionNtf::CreateSE(600, 5016, 1), nullptr);
  ReserveDelete(object);
  TField* spawnField = EpisodeFieldOf(*this, &chara, kFieldID);
  if (!spawnField) return;
  if (IsOneOf(id, {227, 228, 229})) RunSpawnGroup("spawn1", *spawnField);
  if (id == 257) RunSpawnGroup("spawn4", *spawnField);
}

// Bundles 235, 236, 237, 240 and 241 lead to spawn2 and bundles 271 and 272 to spawn5, after
// kTakeUpDelayTicks (30); any other object does nothing. Every pickup queues its own trigger, and
// only the first to fire spawns.
void TEpisode80::OnTakeUpObject(TChara& chara, TEpisodeObject& object) {
  std::string group;
  if (IsOneOf(object.ObjectID, {235, 236, 237, 240, 241})) group = "spawn2";
  if (IsOneOf(object.ObjectID, {271, 272})) group = "spawn5";
  if (group.empty()) return;
  // The group runs on the carrier's field when the call comes; one who has left by then (the
  // character is looked up again, never kept) leaves it to the instance's own field.
  int32_t carrierID = chara.ID;
  AddTrigger(std::make_unique<TCallTrigger>(AfterTicks(kTakeUpDelayTicks), [this, carrierID, group] {
    const TChara* carrier = nullptr;
    // The loop keeps the last character with the ID and stays null when nobody matches.
    for (const TChara* c : CharaList())
      if (c->ID == carrierID) carrier = c;
    if (TField* field = EpisodeFieldOf(*this, carrier, kFieldID)) RunSpawnGroup(group, *field);
  }));
}

// Piles 230/231 lead to spawn1, 242–248 to spawn3, 254/255 to spawn4 and 277/278 to spawn6;
// breaking 225, 226, 276 or 279–281 spawns nothing.
void TEpisode80::OnDestroyObject(TChara& chara, TEpisodeObject& object) {
  int32_t id = object.ObjectID;
  const char* group = nullptr;
  if (IsOneOf(id, {230, 231})) group = "spawn1";
  if (IsOneOf(id, {242, 244, 245, 246, 247, 248})) group = "spawn3";
  if (IsOneOf(id, {254, 255})) group = "spawn4";
  if (IsOneOf(id, {277, 278})) group = "spawn6";
  if (!group) return;
  if (TField* field = EpisodeFieldOf(*this, &chara, kFieldID)) RunSpawnGroup(group, *field);
}

// The flag is named after the group and set before spawning, so a second call returns at once.
// Example: spawn3 makes three calls with count 2 and repeat 2, then five with count 1 and repeat
// 1.
void TEpisode80::RunSpawnGroup(const std::string& name, TField& field) {
  const std::vector<TSpawnRun>* runs = SpawnGroup(name);
  if (!runs || HasFlag(name)) return;
  SetFlag(name, 1);
  for (const TSpawnRun& run : *runs)
    for (auto [x, y] : run.Cells) AddMonster(NoTime(), kMonsterType, run.Count, x, y, field, run.Repeat);
}

// Once Cleared is set, any later call returns at the first check, so the counter stops at zero.
// The clear notice is queued with a shorter delay (30) than the result (120).
void TEpisode80::OnMonsterDied(TMonster&) {
  if (Cleared()) return;
  SetFlag("monsterCount", GetFlag("monsterCount") - 1);
  if (GetFlag("monsterCount") > 0) return;
  SetCleared(true);
  ClearMonsters();
  CalcEpisodeResult();
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeClear(), 30);
  QueueResult(*this, 120);
}
