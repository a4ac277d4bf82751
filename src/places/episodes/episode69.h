// TEpisode69: the schoolyard match. Two teams fight each other on field 173 for 180 seconds;
// every kill scores a point for the killer's team, and the time-out ranks the teams. When one of
// the two teams has nobody left, the match fails for everybody remaining and they go back to the
// school service. Owned by its room; under the global lock.
#pragma once

#include "places/episode/episode_instance.h"

class TEpisode69 : public TEpisodeInstance {
 public:
  static constexpr int32_t kEpisodeID = 69;
  static constexpr int32_t kFieldID = 173;
  static constexpr int32_t kTimeLimitSeconds = 180;
  static constexpr uint32_t kGoBackTicks = 90;

  using TEpisodeInstance::TEpisodeInstance;

  void OnEpisodeInstanceCreated() override;
  TEpisodeStartPos GetEpisodeStartPos(TChara& chara) override;
  void OnFieldInfoDone(TChara& chara) override;
  void OnDialogSelected(TChara&, int32_t, int32_t, int32_t) override {}
  void OnCharacterDied(TChara& chara, TChara& attacker) override;
  void OnCharacterLeave(TChara& chara) override;
  void DoCalcEpisodeResult() override;

 private:
  void TimeOut();
};
