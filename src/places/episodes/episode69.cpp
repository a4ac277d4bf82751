#include "places/episodes/episode69.h"

#include <algorithm>

#include "places/episode/episode_steps.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"

namespace {
constexpr int32_t kTimerVisibleType = 2;
constexpr int32_t kCounterType = 4;
constexpr int32_t kTeamGoneMessage = 3020;  // "the other team has left" in the client's table
}  // namespace

void TEpisode69::OnEpisodeInstanceCreated() { AddField(kFieldID); }

TEpisodeStartPos TEpisode69::GetEpisodeStartPos(TChara& chara) {
  // Only two sides have a start; a member of any further team (data allowing more) joins the
  // first side's end of the yard.
  return {kFieldID, 49, uint16_t(chara.TeamID == 1 ? 56 : 42)};
}

void TEpisode69::OnFieldInfoDone(TChara& chara) {
  chara.SendPacket(TMsgGameTriggerActionNtf::CreateBGM(600, 18));
  int32_t left = StartTimeLimit(kTimeLimitSeconds, [this] { TimeOut(); });
  chara.SendPacket(TimerPacket(left, kTimerVisibleType));
  if (HasFlag("isBegunCounter")) {
    chara.SendPacket(MakePacket<TMsgGameShowCounterNtf>(0, -1, -1, kCounterType, 1, 2, 3, 4));
  } else {
    chara.SendPacket(MakePacket<TMsgGameBeginCounterNtf>(0, 0, -1, -1, kCounterType));
    SetFlag("isBegunCounter", 1);
  }
  if (!chara.EpisodeStart) chara.SendPacket(ObjectivePacket(*this, "objective"));
}

void TEpisode69::TimeOut() {
  SetCleared(true);
  CalcEpisodeResult();
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateRemoveTimer(kEpisodeTimerID), 0);
  QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeClear(), 0);
  QueueResult(*this, 90);
}

void TEpisode69::OnCharacterDied(TChara&, TChara& attacker) {
  // Once the match is over (time-out or a side gone) the ranks are fixed: later kills score nothing.
  if (Cleared() || attacker.TeamID >= kTeams || !Contains(attacker)) return;
  uint8_t team = attacker.TeamID;
  ++TeamPoints[team];
  SendPacket(MakePacket<TMsgGameTeamPointNtf>(team, TeamPoints[team]));
  SendPacket(MakePacket<TMsgGameTeamRankingNtf>(TeamPoints, uint8_t(RoomInfo().TeamCount)));
  SendPacket(TMsgGameTriggerActionNtf::CreateSound(602, 5025, false, 1));
}

void TEpisode69::OnCharacterLeave(TChara&) {
  if (Cleared() || CharaList().empty()) return;
  // Members still on their way in count for their side: their team has not left.
  int perTeam[2] = {0, 0};
  for (const auto* list : {&CharaList(), &TempCharaList()})
    for (const TChara* chara : *list)
      if (chara->TeamID < 2) ++perTeam[chara->TeamID];
  if (perTeam[0] > 0 && perTeam[1] > 0) return;
  SetCleared(true);
  SendPacket(MakePacket<TMsgErrMsgNtf>(kTeamGoneMessage, std::vector<std::string>{}, std::string()));
  SendPacket(TMsgGameTriggerActionNtf::CreateRemoveTimer(kEpisodeTimerID));
  SendPacket(TMsgGameTriggerActionNtf::CreateEpisodeFail());
  AddTrigger(std::make_unique<TGotoSchoolTrigger>(AfterTicks(kGoBackTicks), *this));
}

void TEpisode69::DoCalcEpisodeResult() {
  int32_t p0 = TeamPoints[0], p1 = TeamPoints[1];
  TeamRankings[0] = p0 >= p1 ? 1 : 2;
  TeamRankings[1] = p1 >= p0 ? 1 : 2;
}
