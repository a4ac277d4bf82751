// TEpisode61: the gym clean-up. The PE teacher (NPC 196) asks the party to deal with the balls
// running wild; walking through the gym sets off eleven spawners (six single waves along the
// passages, five endless ones in the hall) until the 150th ball is caught, then the teacher
// thanks them and the answer ends the episode. Owned by its room; under the global lock.
#pragma once

#include "places/episode/episode_instance.h"

class TEpisode61 : public TEpisodeInstance {
 public:
  static constexpr int32_t kEpisodeID = 61;
  static constexpr int32_t kFieldID = 163;
  static constexpr int32_t kNpcID = 196;
  static constexpr int32_t kMonsterType = 247;
  static constexpr int32_t kWaveSize = 5;
  static constexpr int32_t kMonsterCount = 150;

  using TEpisodeInstance::TEpisodeInstance;

  void OnEpisodeInstanceCreated() override;
  TEpisodeStartPos GetEpisodeStartPos(TChara& chara) override;
  void OnFieldInfoDone(TChara& chara) override;
  void OnDialogSelected(TChara& chara, int32_t dialogID, int32_t selectionNum, int32_t questID) override;
  void OnMonsterDied(TMonster& monster) override;
  void DoCalcEpisodeResult() override {}
  bool HasNpc(int32_t fieldID, int32_t npcID) const override { return fieldID == kFieldID && npcID == kNpcID; }
};
