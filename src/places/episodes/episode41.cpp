/*
 * Runs the library episode. Creation sets the kill counters, and each arriving character gets the
 * librarian's dialog, a sound, the counter and the time limit. Answering her dialogs 1 and then 2
 * arms 38 endless two-ghost spawners. Each death moves killCount up and monsterCount down; at zero
 * the episode clears and queues the notice, clear and result. The time limit instead ends it as a
 * failure. Progress lives in instance flags, so late arrivals see the same state as everyone else.
 */
#include "places/episodes/episode41.h"

#include <algorithm>

#include "places/episode/episode_steps.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/field/field.h"

namespace {
constexpr int32_t kCounterIcon = 1, kCounterDesc = 1, kCounterType = 0;
constexpr int32_t kTimerVisibleType = 1;

// The 38 places the ghosts come from, in the order they are set up.
constexpr std::pair<int32_t, int32_t> kSpawnCells[] = {
    {19, 36}, {19, 42}, {21, 32}, {22, 45}, {23, 40}, {27, 32}, {27, 39}, {31, 43}, {32, 30}, {36, 34},
    {36, 40}, {36, 45}, {40, 30}, {41, 41}, {43, 34}, {44, 46}, {47, 43}, {51, 29}, {51, 32}, {51, 42},
    {51, 46}, {53, 34}, {54, 46}, {55, 30}, {56, 34}, {57, 46}, {58, 29}, {58, 32}, {59, 41}, {65, 34},
    {68, 37}, {68, 46}, {69, 30}, {70, 51}, {72, 45}, {73, 39}, {74, 34}, {74, 50}};
}  // namespace

void TEpisode41::OnEpisodeInstanceCreated() {
  AddField(kFieldID);
  SetFlag("monsterMaxCount", kMonsterMaxCount);
  // monsterCount counts down from the maximum while killCount counts up, and both start from 200.
  SetFlag("monsterCount", GetFlag("monsterMaxCount"));
  SetFlag("killCount", 0);
}

TEpisodeStartPos TEpisode41::GetEpisodeStartPos(TChara&) { return {kFieldID, 55, 27}; }

void TEpisode41::OnFieldInfoDone(TChara& chara) {
  // Until someone answers dialog 1, every arriving character is shown it.
  if (!HasFlag("npcTalkField106Dialog2")) DialogTo(*this, chara, kNpcID, 1);
  chara.SendPacket(TMsgGameTriggerActionNtf::CreateSound(701, 17, true, 0));
  int32_t kills = int32_t(GetFlag("killCount"));
  int32_t max = int32_t(GetFlag("monsterMaxCount"));
  // A character joining after the first kill is shown the running counter at its current value;
  // otherwise a new counter is begun at 0 of 200.
  if (kills != 0)
    chara.SendPacket(MakePacket<TMsgGameShowCounterNtf>(max, kCounterIcon, kCounterDesc, kCounterType, kills, -1, -1, -1));
  else
    chara.SendPacket(MakePacket<TMsgGameBeginCounterNtf>(kills, max, kCounterIcon, kCounterDesc, kCounterType));
  // The timer shows the returned value, not kTimeLimitSeconds.
  int32_t left = StartTimeLimit(kTimeLimitSeconds, [this] { TimeOut(); });
  chara.SendPacket(TimerPacket(left, kTimerVisibleType));
  // The objective is sent only once dialog 2 has armed the spawners.
  if (!chara.EpisodeStart && HasFlag("npcTalkField106Message1")) chara.SendPacket(ObjectivePacket(*this, "objective"));
}

void TEpisode41::OnDialogSelected(TChara& chara, int32_t dialogID, int32_t, int32_t) {
  TField* field = chara.Field;
  if (!field) return;
  // Each branch's flag makes it run once per instance, so repeated or duplicate answers do
  // nothing.
  if (dialogID == 1 && !HasFlag("npcTalkField106Dialog2")) {
    SetFlag("npcTalkField106Dialog2", 1);
    field->SendPacketToAll(ClosePacket(kNpcID), nullptr);
    DialogToField(*this, *field, kNpcID, 2);
  } else if (dialogID == 2 && !HasFlag("npcTalkField106Message1")) {
    SetFlag("npcTalkField106Message1", 1);
    field->SendPacketToAll(ClosePacket(kNpcID), nullptr);
    // Repeat -1 keeps waves of 2 coming at each of the 38 cells, so reaching 200 does not depend
    // on a fixed number of ghosts.
    for (auto [x, y] : kSpawnCells) AddMonster(NoTime(), kMonsterType, 2, x, y, *field, -1);
    field->SendPacketToAll(ObjectivePacket(*this, "objective"), nullptr);
  }
}

void TEpisode41::OnMonsterDied(TMonster&) {
  // Deaths after the clear or the time-out are ignored, so the counters stay where they stopped.
  if (Cleared()) return;
  SetFlag("monsterCount", GetFlag("monsterCount") - 1);
  // killCount is capped at monsterMaxCount, so the shown counter cannot pass 200.
  SetFlag("killCount", std::min(GetFlag("killCount") + 1, GetFlag("monsterMaxCount")));
  SendPacket(MakePacket<TMsgGameDisplayCounterNtf>(int32_t(GetFlag("killCount")), kCounterIcon));
  // After 200 counted deaths, monsterCount reaches 0 and the code below clears the episode.
  if (GetFlag("monsterCount") > 0) return;
  SetCleared(true);
  ClearMonsters();
  // The trailing numbers are the queue delays: notice at 30, timer removal at 0, clear effect at
  // 90 and result at 180.
  QueuePacket(*this, NoticePacket(*this, "cleared"), 30);
  // The result is calculated before the result send is queued.
  CalcEpisodeResult();
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateRemoveTimer(kEpisodeTimerID), 0);
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeClear(), 90);
  QueueResult(*this, 180);
}

void TEpisode41::TimeOut() {
  // Time-out also sets the cleared state, which stops OnMonsterDied from counting. It queues a
  // fail effect and the result at 90.
  SetCleared(true);
  ClearMonsters();
  CalcEpisodeResult();
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateRemoveTimer(kEpisodeTimerID), 0);
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeFail(), 0);
  QueueResult(*this, 90);
}
